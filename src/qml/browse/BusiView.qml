import QtQuick
import Brisa

// The home screen: the catalogue's top-level entries as a grid of tiles.
MosaicView {
    objectName: "busiView"
}

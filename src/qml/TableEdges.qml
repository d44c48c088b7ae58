import QtQuick

// The empty items a GroupedTable puts above and below its rows, which it sizes. Made in a file
// of their own, without bound components: a ListView makes its header and footer in a context
// of their own, which Qt 6.4 refuses to a component bound to its file. It draws nothing itself.
Item {
    readonly property Component edge: Component {
        Item {}
    }

    visible: false
}

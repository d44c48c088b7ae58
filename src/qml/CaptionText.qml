import QtQuick
import Brisa

// A caption beside the control it names (labelFor): a screen reader reads the control by the
// caption's text, and finds the caption as the control's label (the label-for relation). The
// control shows the name if it has an accessibleLabel property.
PlainText {
    id: caption

    property Item labelFor: null

    AccessibleTraits.labelFor: labelFor

    Binding {
        target: caption.labelFor
        property: "accessibleLabel"
        value: caption.text
        when: caption.labelFor !== null && "accessibleLabel" in caption.labelFor
    }
}

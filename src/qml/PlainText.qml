import QtQuick

// The one text element of the views: its text is shown exactly as its characters. Names,
// descriptions, update details and the agent's own input come from outside; as plain text no
// tag in them is read, no picture or link they name is loaded, and a line break stays one.
Text {
    textFormat: Text.PlainText
}

import QtQuick

// The one text element of the views: its text is shown exactly as its characters. Names,
// descriptions, update details and the agent's own input come from outside; as plain text no
// tag in them is read, no picture or link they name is loaded, and a line break stays one.
// A screen reader reads it as static text; a control's own label sets Accessible.ignored,
// since the control's node already says it.
Text {
    textFormat: Text.PlainText
    // An elided one-line text (a title, a row, a caption) has no room for a second line: after
    // a line break it shows its first line, elided, instead of running out of its place.
    maximumLineCount: wrapMode === Text.NoWrap && elide !== Text.ElideNone ? 1 : 2147483647
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

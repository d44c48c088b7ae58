/*
 * Collects Qt's log messages in memory by installing a message handler for the lifetime of one
 * object. The handler is a plain static function, so it reaches the object through s_active, and
 * the queries then filter what it gathered. There is one such slot, so one object is meant to live
 * at a time.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Every logged line of the process while it lives, with its category; nothing passes through.
class AccountLogLines
{
public:
    AccountLogLines()
    {
        // Set before the handler is installed, so the first message already finds its object.
        s_active = this;
        m_previous = qInstallMessageHandler(&AccountLogLines::handle);
    }
    ~AccountLogLines()
    {
        // The earlier handler returns first, while s_active is still valid.
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    // A copy would restore the earlier handler a second time.
    AccountLogLines(const AccountLogLines &) = delete;
    AccountLogLines &operator=(const AccountLogLines &) = delete;

    // The lines of one category, in order.
    QList<QString> of(const QString &category) const
    {
        QList<QString> lines;
        for (const auto &[lineCategory, text] : m_lines) {
            if (lineCategory == category)
                lines.append(text);
        }
        return lines;
    }
    // Every line, as "category: text", in order.
    QList<QString> all() const
    {
        QList<QString> lines;
        for (const auto &[category, text] : m_lines)
            lines.append(category + QStringLiteral(": ") + text);
        return lines;
    }
    bool anyContains(const QString &text) const
    {
        for (const auto &line : m_lines) {
            if (line.second.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        if (s_active)
            s_active->m_lines.append({ QString::fromLatin1(context.category ? context.category : ""), text });
    }

    static inline AccountLogLines *s_active = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<std::pair<QString, QString>> m_lines;
};

/*
 * Takes over Qt's process-wide message handler while an object lives and keeps the matching lines
 * for a test to search. Qt calls a plain static function, which finds the object through one
 * shared pointer, so only one capture may exist at a time.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Records the messages of one logging category while it lives; others pass through.
class LogCapture
{
public:
    explicit LogCapture(const char *category)
        : m_category(category)
    {
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The earlier handler goes back in before the pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QList<QString> &lines() const { return m_lines; }
    bool contains(const QString &line) const { return m_lines.contains(line); }
    bool anyStartsWith(const QString &prefix) const
    {
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogCapture *self = s_active;
        // The category may be null, so it is tested first. The comparison is by content, not by
        // address.
        if (self && context.category && self->m_category == context.category) {
            self->m_lines.append(text);
            return;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline LogCapture *s_active = nullptr;
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
    QList<QString> m_lines;
};

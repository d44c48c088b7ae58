#pragma once

#include <QFile>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <memory>

// Records the process's log lines while it lives: every line, or those of one category. The
// lines it does not keep go on to the handler that was there before; the kept ones too when
// asked to (Echo::On). Lines may come from any thread. Captures nest: the inner one sees the
// lines first.
class LogCapture
{
public:
    enum class Echo { Off, On };

    explicit LogCapture(Echo echo = Echo::Off)
        : m_echo(echo)
    {
        install();
    }
    explicit LogCapture(const char *category, Echo echo = Echo::Off)
        : m_category(category)
        , m_echo(echo)
    {
        install();
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_active = m_outer;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Also appends every kept line, formatted as the default handler would, to this file.
    bool writeTo(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_file = std::make_unique<QFile>(path);
        return m_file->open(QIODevice::WriteOnly | QIODevice::Append);
    }

    // The kept lines' texts, in order.
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const Line &line : m_lines)
            texts.append(line.text);
        return texts;
    }
    QList<QtMsgType> types() const
    {
        QMutexLocker lock(&m_mutex);
        QList<QtMsgType> types;
        for (const Line &line : m_lines)
            types.append(line.type);
        return types;
    }
    // The texts of one category, in order.
    QStringList of(const QString &category) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const Line &line : m_lines) {
            if (line.category == category)
                texts.append(line.text);
        }
        return texts;
    }
    // Every kept line as "category: text", in order.
    QStringList all() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const Line &line : m_lines)
            texts.append(line.category + QStringLiteral(": ") + line.text);
        return texts;
    }
    int count() const { return int(lines().size()); }
    bool contains(const QString &text) const { return lines().contains(text); }
    bool anyStartsWith(const QString &prefix) const
    {
        const QStringList texts = lines();
        return std::any_of(
            texts.cbegin(), texts.cend(), [&](const QString &t) { return t.startsWith(prefix); });
    }
    bool anyContains(const QString &text) const
    {
        const QStringList texts = lines();
        return std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return t.contains(text); });
    }

private:
    struct Line
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    void install()
    {
        m_outer = s_active;
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogCapture *self = s_active;
        if (!self)
            return;
        const bool kept
            = self->m_category.isEmpty() || (context.category && self->m_category == context.category);
        if (kept) {
            QMutexLocker lock(&self->m_mutex);
            self->m_lines.append(
                { type, QString::fromLatin1(context.category ? context.category : ""), text });
            if (self->m_file) {
                self->m_file->write(qFormatLogMessage(type, context, text).toUtf8() + '\n');
                self->m_file->flush();
            }
        }
        if ((!kept || self->m_echo == Echo::On) && self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline LogCapture *s_active = nullptr;
    QByteArray m_category;
    Echo m_echo = Echo::Off;
    LogCapture *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<Line> m_lines;
    std::unique_ptr<QFile> m_file;
};

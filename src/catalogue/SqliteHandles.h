#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// One short-lived connection to a catalogue file. Opening may create an empty file; the
// handle is closed on destruction whether or not the open succeeded.
class CatalogueConnection
{
public:
    explicit CatalogueConnection(const QString &dbFilePath);
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection &) = delete;
    CatalogueConnection &operator=(const CatalogueConnection &) = delete;

    bool isOpen() const { return m_open; }
    sqlite3 *handle() const { return m_db; }
    QString errorMessage() const;

    // Runs statements without results. On failure *error receives SQLite's message.
    bool exec(const char *sql, QString *error = nullptr);

    // For the connection that replaces a table, off the UI thread: the file keeps a
    // write-ahead log from now on (readers on other connections never wait for a writer and
    // see the old rows until it commits; the shipped file has one already, an older copy
    // switches here), and the writer waits up to `busyMs` for another one.
    void prepareForReplacement(int busyMs);
    // Copies committed pages from the log into the file, as far as no reader still needs them,
    // so that no later connection (on the UI thread) has to.
    void checkpoint();

private:
    sqlite3 *m_db = nullptr;
    bool m_open = false;
};

// A statement prepared on a connection; finalized on destruction. Must not outlive it.
class PreparedStatement
{
public:
    PreparedStatement(CatalogueConnection &connection, const char *sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    bool isPrepared() const { return m_statement != nullptr; }
    sqlite3_stmt *handle() const { return m_statement; }

    // Parameter indexes start at 1.
    void bindInt(int index, std::int32_t value);
    void bindText(int index, const QString &value);

    // SQLite's result code of one step (SQLITE_ROW, SQLITE_DONE or an error).
    int step();
    bool stepDone();
    // Makes the statement ready for the next row: reset plus cleared parameters.
    void clear();

    std::int32_t intColumn(int column) const;
    QString textColumn(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
};

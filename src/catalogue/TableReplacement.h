#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class PreparedStatement;

// What differs between the replacements of the catalogue and of the hot list.
class RowWriter
{
public:
    virtual ~RowWriter() = default;
    virtual const char *deleteStatement() const = 0;
    virtual const char *insertStatement() const = 0;
    virtual void beforeRows(qsizetype /*count*/) const { }
    // Binds the element's values to the insert; false when the element is malformed.
    virtual bool bind(PreparedStatement &insert, const QJsonObject &element) const = 0;
    virtual void afterInsert(qsizetype /*index*/) const { }
};

// Replaces all rows of one table by the list, in one transaction on one connection. True only
// when the transaction committed with every element stored; any failure leaves the table as it
// was. No list: false, and the file is not touched.
bool replaceTable(const QString &dbFilePath, const std::optional<QJsonArray> &list, const RowWriter &writer);

/*
 * Supplies the SQL and the value binding that replaceTable needs to refill busi_info or busi_top
 * from JSON. For each writer it runs the delete, calls beforeRows, prepares the insert, and then
 * binds, steps and calls afterInsert element by element. A bind that returns false makes it roll
 * back the whole transaction, so one malformed element keeps the old rows.
 */
#include "CatalogueRowWriters.h"

#include "CatalogueLog.h"
#include "JsonScalars.h"
#include "SqliteHandles.h"

#include <QLatin1StringView>

namespace {

// Leaves the parameter unbound and returns false when the element's value yields no integer.
bool bindInteger(PreparedStatement &insert, int parameter, const QJsonObject &element, const char *key)
{
    const auto value = JsonScalars::integerOf(
        element.value(QLatin1StringView(key)), JsonScalars::IntegerText::ZeroWhenNone);
    if (!value)
        return false;
    insert.bindInt(parameter, *value);
    return true;
}

bool bindText(PreparedStatement &insert, int parameter, const QJsonObject &element, const char *key)
{
    const auto value = JsonScalars::textOf(element.value(QLatin1StringView(key)));
    if (!value)
        return false;
    insert.bindText(parameter, *value);
    return true;
}

} // namespace

const char *BusiInfoRowWriter::deleteStatement() const
{
    return "delete from busi_info";
}

const char *BusiInfoRowWriter::insertStatement() const
{
    // The parameter numbers are tied to those in bind: alias is ?5 and desc is ?6, so a reordered
    // column must move in both places.
    return "insert into busi_info (busi_id, busi_name, busi_code, busi_icon, busi_alias, busi_desc, "
           "busi_money, is_leaf, parent_id) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
}

void BusiInfoRowWriter::beforeRows(qsizetype count) const
{
    qCDebug(lcCatalogue, "插入---》%d", int(count));
}

bool BusiInfoRowWriter::bind(PreparedStatement &insert, const QJsonObject &element) const
{
    // The chain stops at the first value that cannot be bound. Earlier parameters then stay bound,
    // which does no harm because replaceTable abandons the statement.
    return bindInteger(insert, 1, element, "id") && bindText(insert, 2, element, "busiName")
        && bindText(insert, 3, element, "busiCode") && bindText(insert, 4, element, "busiIcon")
        && bindText(insert, 5, element, "busiAlias") && bindText(insert, 6, element, "busiDesc")
        && bindText(insert, 7, element, "busiMoney") && bindInteger(insert, 8, element, "isLeaf")
        && bindInteger(insert, 9, element, "parentId");
}

const char *HotListRowWriter::deleteStatement() const
{
    return "delete from busi_top";
}

const char *HotListRowWriter::insertStatement() const
{
    // Names only busi_code; the _id by which queryTopBusiInfo sorts is left to the table.
    return "insert into busi_top (busi_code) values (?1)";
}

bool HotListRowWriter::bind(PreparedStatement &insert, const QJsonObject &element) const
{
    const auto code = JsonScalars::textOf(element.value(QLatin1StringView("busiCode")));
    if (!code)
        return false;
    qCDebug(lcCatalogue, "插入成功 %s", qUtf8Printable(*code));
    insert.bindText(1, *code);
    return true;
}

void HotListRowWriter::afterInsert(qsizetype index) const
{
    qCDebug(lcCatalogue, "插入成功 %d", int(index));
}

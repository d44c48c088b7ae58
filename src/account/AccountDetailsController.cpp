#include "AccountDetailsController.h"

#include "AlertView.h"
#include "BRISAUtil.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

AccountDetailsController::AccountDetailsController(QObject *parent)
    : ViewController(parent)
    , m_connection(new SoapConnection(this))
{
    connect(m_connection, &SoapConnection::finished, this,
        [this](const QByteArray &data) { connectionDidFinishLoading(data); });
    connect(
        m_connection, &SoapConnection::failed, this, &AccountDetailsController::connectionDidFailWithError);
}

QByteArray AccountDetailsController::responseSOAPData() const
{
    return m_connection->responseSOAPData();
}

int AccountDetailsController::tableViewNumberOfRowsInSection(int) const
{
    return int(m_nameArray.size());
}

TableRow AccountDetailsController::tableViewCellForRowAtIndexPath(int row) const
{
    TableRow cell;
    cell.text = m_nameArray.value(row);
    cell.detailText = m_valueArray.value(row);
    return cell;
}

void AccountDetailsController::fillRows(const QStringList &names)
{
    m_nameArray = names;
    m_valueArray = QStringList(names.size(), QString(""));
    reloadData();
}

void AccountDetailsController::createTableView()
{
    if (m_tableView)
        return;
    m_tableView = new TableRowModel(this);
    m_tableView->setDataSource(
        { .numberOfRows = [this](int section) { return tableViewNumberOfRowsInSection(section); },
            .cellForRow = [this](int, int row) { return tableViewCellForRowAtIndexPath(row); } });
    reloadData();
    emit mTableViewChanged();
}

void AccountDetailsController::setValues(const QStringList &values)
{
    for (qsizetype row = 0; row < m_valueArray.size(); ++row)
        m_valueArray[row] = values.value(row);
    reloadData();
}

void AccountDetailsController::reloadData()
{
    // The labels and values wait for the table the screen builds.
    if (m_tableView)
        m_tableView->reloadData();
}

AlertView *AccountDetailsController::startRequest(const ServiceCall &call)
{
    if (!m_connection->start(call))
        return nullptr;
    return BRISAUtil::showHUD(QString::fromUtf8(progressMessage), this);
}

void AccountDetailsController::connectionDidFailWithError(const QString &)
{
    // The connection has logged the error's description.
    dismissProgressAlert();
    BRISAUtil::showAlertDialog({}, QString::fromUtf8(networkFailureMessage));
}

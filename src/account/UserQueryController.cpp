#include "UserQueryController.h"

#include "AccountLog.h"
#include "ActionSheet.h"
#include "AlertView.h"
#include "AnswerDecoder.h"
#include "AnswerText.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "PickerController.h"
#include "ProgressRequest.h"
#include "RecommendRecords.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

#include <algorithm>

namespace {

// Also compared with the sheet's content to tell whether the chooser is already in it.
const QUrl pickerViewSource(QStringLiteral("account/PickerView.qml"));

} // namespace

UserQueryController::UserQueryController(QObject *parent)
    : TableScreen(parent)
    // The progress alert comes first; a request that cannot start takes it away again.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::BeforeStart, this))
{
    // This screen's answers are not announced in the log.
    connection()->setLogsSuccess(false);
    connect(m_request, &ProgressRequest::finished, this, &UserQueryController::connectionDidFinishLoading);
    connect(m_request, &ProgressRequest::failed, this, &UserQueryController::connectionDidFailWithError);
}

AlertView *UserQueryController::recordsInfoAlert() const
{
    return m_request->progressAlert();
}

SoapConnection *UserQueryController::connection() const
{
    return m_request->connection();
}

// The list ends with the later of lastListedYear and the current year, so it grows by itself once
// the current year passes that constant.
QStringList UserQueryController::yearList(int currentYear)
{
    QStringList years;
    for (int year = firstYear; year <= std::max(lastListedYear, currentYear); ++year)
        years.append(QString::number(year));
    return years;
}

QStringList UserQueryController::monthNames()
{
    return { QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"), QStringLiteral("四月"),
        QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"), QStringLiteral("八月"),
        QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月") };
}

// Must match monthNames() index by index, because the chooser finds the name and takes the code at
// the same place: "三月" is at index 2 and gives "03".
QStringList UserQueryController::monthCodes()
{
    return { QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12") };
}

void UserQueryController::viewDidLoad()
{
    auto *search = new BarButtonItem(QStringLiteral("查询"), BarButtonItem::Style::Bordered);
    connect(search, &BarButtonItem::triggered, this, &UserQueryController::searchButtonPressed);
    navigationItem()->setRightBarButtonItem(search);

    setStartDateText(BRISAUtil::lastMonth());
    setEndDateText(BRISAUtil::thisMonth());
    // These entries are the form. Their number has to agree with formSubviewCount, since a longer
    // list is taken to mean that results are showing.
    m_subviews = { QStringLiteral("startCaption"), QStringLiteral("startDateText"),
        QStringLiteral("endCaption"), QStringLiteral("endDateText") };
    emit subviewsChanged();

    // The three lists must be filled before the chooser is made, as it keeps its own copies and
    // works out its number of rows from them once.
    m_yearMArr = yearList(BRISAUtil::thisMonth().left(4).toInt());
    m_monthMArr = monthNames();
    m_monthDigitArr = monthCodes();
    m_datePicker
        = new PickerController(QRectF(0, 0, 320, 200), m_yearMArr, m_monthMArr, m_monthDigitArr, this);

    // Eleven line breaks make the sheet tall enough for the chooser above its buttons.
    m_myActionSheet
        = new ActionSheet(QString(11, u'\n'), QStringLiteral("取消"), {}, { QStringLiteral("确定") }, this);
    connect(m_myActionSheet, &ActionSheet::clickedButtonAtIndex, this,
        [this](int buttonIndex) { actionSheet(m_myActionSheet, buttonIndex); });
}

void UserQueryController::setStartDateText(const QString &text)
{
    if (text == m_startDateText)
        return;
    m_startDateText = text;
    emit startDateTextChanged();
}

void UserQueryController::setEndDateText(const QString &text)
{
    if (text == m_endDateText)
        return;
    m_endDateText = text;
    emit endDateTextChanged();
}

void UserQueryController::setShowsChart(bool chart)
{
    if (chart == m_showsChart)
        return;
    m_showsChart = chart;
    emit showsChartChanged();
}

void UserQueryController::textFieldDidBeginEditing(int tag)
{
    // The sheet and the chooser are made in viewDidLoad; before that there is nothing to open.
    if (!m_myActionSheet)
        return;
    m_textFieldTag = tag;
    // The month fields take no typing: the sheet is their only input.
    m_myActionSheet->showInView();
    // The chooser is reused, so each opening resets it to the month of the field being edited;
    // otherwise it would still stand on the month last chosen for the other field.
    m_datePicker->setDefultDate(tag == StartDateTag ? m_startDateText : m_endDateText);
    // The content is set on the first opening and kept for later ones.
    if (m_myActionSheet->contentSource() != pickerViewSource)
        m_myActionSheet->setContent(pickerViewSource, m_datePicker);
}

void UserQueryController::actionSheet(ActionSheet *sheet, int buttonIndex)
{
    if (!sheet)
        return;
    const QString chosen = m_datePicker->outPrintData();
    // Leaving without confirming changes neither field. The chooser keeps its moved wheels, but
    // the next opening places them anew.
    if (buttonIndex == sheet->cancelButtonIndex() || buttonIndex != ConfirmButton)
        return;
    // Any tag other than StartDateTag means the end field, the same split as in
    // textFieldDidBeginEditing.
    if (m_textFieldTag == StartDateTag)
        setStartDateText(chosen);
    else
        setEndDateText(chosen);
}

void UserQueryController::searchButtonPressed()
{
    const QString start = m_startDateText;
    const QString end = m_endDateText;
    const QString phone = KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QString());
    const QString token = KeyChainUtil::load(KeyChainUtil::KEY_TOKEN).value_or(QString());

    if (!timeCheckBeginTime(start.toInt(), end.toInt())) {
        BRISAUtil::showAlertDialog(QStringLiteral("提示"), QString::fromUtf8(rangeMessage));
        setStartDateText(BRISAUtil::lastMonth());
        setEndDateText(BRISAUtil::thisMonth());
        return;
    }
    if (m_subviews.size() > formSubviewCount)
        removeResults();

    const QJsonObject logged { { QStringLiteral("opPhone"), phone }, { QStringLiteral("startMonth"), start },
        { QStringLiteral("endMonth"), end } };
    qCDebug(lcAccountScreens, "paramDic --->%s", qUtf8Printable(AnswerText::logText(logged)));

    // The progress alert stays until the answer is decoded.
    m_request->start(ServiceOperations::queryRecommendRecords(phone, start, end, token),
        QStringLiteral("请求处理中，请稍候..."), ProgressRequest::ProgressEnd::ByOwner);
}

UserQueryController::DecodedAnswer UserQueryController::decodedAnswer(const QByteArray &responseSOAPData)
{
    const std::optional<QString> decrypted = AnswerDecoder::decryptedReturn(responseSOAPData);
    DecodedAnswer answer;
    answer.empty = ServiceOperations::recordsAreEmpty(decrypted);
    if (answer.empty)
        return answer;
    answer.rows = RecommendRecords::rowsOf(decrypted);
    if (!answer.rows.isEmpty())
        answer.chart = RecordsChart::chartOf(decrypted);
    return answer;
}

void UserQueryController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    m_work.run([responseSOAPData] { return decodedAnswer(responseSOAPData); },
        [this](const DecodedAnswer &answer) {
            m_request->closeProgress();
            showAnswer(answer);
        });
}

bool UserQueryController::busy() const
{
    return m_request->busy();
}

void UserQueryController::showAnswer(const DecodedAnswer &answer)
{
    if (answer.empty) {
        BRISAUtil::showAlertDialog({}, QString::fromUtf8(noRecordsMessage));
        return;
    }
    m_resultData.clear();
    m_resultDataParm.clear();
    for (const RecommendRecords::Row &row : answer.rows) {
        m_resultData.append(row.months);
        m_resultDataParm.append(row.summary);
    }
    // An answer without a single month to show reads like the empty one.
    if (answer.rows.isEmpty()) {
        BRISAUtil::showAlertDialog({}, QString::fromUtf8(noRecordsMessage));
        return;
    }
    showResults(answer.chart);
}

void UserQueryController::connectionDidFailWithError(const QString &)
{
    // The connection has logged the error's description.
    ProgressRequest::showNetworkFailure();
}

int UserQueryController::tableViewNumberOfRowsInSection(int) const
{
    return int(m_resultData.size());
}

int UserQueryController::tableViewHeightForRowAtIndexPath(int) const
{
    return resultRowHeight;
}

TableRow UserQueryController::tableViewCellForRowAtIndexPath(int, int row) const
{
    TableRow cell;
    cell.text = m_resultData.value(row);
    cell.detailText = m_resultDataParm.value(row);
    cell.height = tableViewHeightForRowAtIndexPath(row);
    return cell;
}

void UserQueryController::showResults(const RecordsChart::Chart &chart)
{
    if (m_subviews.size() > formSubviewCount)
        removeResults();
    m_resultsTable = newTable();
    m_resultsChart = new RecordsChartModel(chart, this);
    m_subviews << QStringLiteral("resultsTable") << QStringLiteral("resultsTitle");
    emit subviewsChanged();
}

void UserQueryController::removeResults()
{
    // The fifth and sixth children: the table and its title.
    m_subviews = m_subviews.mid(0, formSubviewCount);
    // Deletion waits for the event loop, as the view may still be using the models. The pointers
    // are cleared at once, so that handlers of subviewsChanged already find no results.
    if (m_resultsTable)
        m_resultsTable->deleteLater();
    m_resultsTable.clear();
    if (m_resultsChart)
        m_resultsChart->deleteLater();
    m_resultsChart.clear();
    emit subviewsChanged();
}

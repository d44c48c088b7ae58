/*
 * Runs the feedback form: it builds the type box and the text view when the view loads, then turns
 * each send into a request and its outcome into an alert. sendSuggest hands the phone, type and
 * content to m_request, whose finished and failed signals lead to the two connection handlers. An
 * accepted answer also closes the screen, while a refusal or a network failure leaves the form as
 * it was. The two views are null until viewDidLoad has run, so methods that can be called earlier
 * check first.
 */
#include "SuggestViewController.h"

#include "AlertView.h"
#include "AnswerDecoder.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "PlaceHoldetForTextView.h"
#include "PopupViewController.h"
#include "ProgressRequest.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "Theme.h"

namespace {

// The grouped cells are inset 10 on either side of the table.
QRectF typeBoxFrame(qreal tableWidth)
{
    // The height matches the 44 that tableViewHeightForRowAtIndexPath gives the type row.
    return QRectF(0, 0, tableWidth - 20, 44);
}

QRectF textViewFrame(qreal tableWidth)
{
    return QRectF(4, 4, tableWidth - 18, 178);
}

} // namespace

SuggestViewController::SuggestViewController(QObject *parent)
    : ViewController(parent)
    // The progress alert comes first; a request that cannot start takes it away again.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::BeforeStart, this))
{
    // Connected once here, so every later start() reports to the same two handlers.
    connect(m_request, &ProgressRequest::finished, this, &SuggestViewController::connectionDidFinishLoading);
    connect(m_request, &ProgressRequest::failed, this, &SuggestViewController::connectionDidFailWithError);
}

SoapConnection *SuggestViewController::connection() const
{
    return m_request->connection();
}

AlertView *SuggestViewController::suggestInfoAlert() const
{
    return m_request->progressAlert();
}

void SuggestViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *send = new BarButtonItem(QStringLiteral("发送"), BarButtonItem::Style::Bordered);
    connect(send, &BarButtonItem::triggered, this, &SuggestViewController::sendSuggest);
    navigationItem()->setRightBarButtonItem(send);

    // The order must follow the Section enum: index 0 heads the type section and index 1 the
    // content section. The number of titles is also the number of sections.
    m_groupTitleArr = { QStringLiteral("建议类型"), QStringLiteral("建议内容") };
    m_suggestTypeArr = { QStringLiteral("功能建议"), QStringLiteral("界面建议"), QStringLiteral("新的需求"),
        QStringLiteral("流量问题"), QStringLiteral("BUG报错"), QStringLiteral("其他") };
    m_hintText = QStringLiteral(
        "您的建议是我们不断改进的动力，请留下您在使用软件的过程中遇到的问题或提出宝贵意见。");

    // m_tableWidth may already differ from its default of 320, since setTableWidth also takes a
    // width before the view loads.
    m_popupView = new PopupViewController(typeBoxFrame(m_tableWidth), QStringLiteral("请选择建议类型"), this);
    m_popupView->setCornerRadius(10.0);
    m_popupView->setPopUpBoxDatasource(m_suggestTypeArr);
    // The first type is preselected, so a send without a choice still carries a type.
    m_popupView->setSelectContentLabel(m_suggestTypeArr.first());

    m_placeHoldetForTextView = new PlaceHoldetForTextView(textViewFrame(m_tableWidth), this);
    m_placeHoldetForTextView->setPlaceholder(m_hintText);
    m_placeHoldetForTextView->setBackgroundColor(Qt::transparent);
    QFont font(QStringLiteral("ArialMT"));
    font.setPixelSize(15);
    m_placeHoldetForTextView->setFont(font);
    m_placeHoldetForTextView->setPlaceholderColor(Theme::lightGrayColor());
    m_placeHoldetForTextView->setCornerRadius(10.0);
    m_placeHoldetForTextView->setDelegate(
        [this](PlaceHoldetForTextView *view, int location, int length, const QString &replacement) {
            return textView(view, location, length, replacement);
        });
    // Both view properties read null until now; the signal makes bindings read them again.
    emit viewsChanged();
}

void SuggestViewController::setTableWidth(qreal width)
{
    // A zero, negative or unchanged width is dropped, so no frame moves and no signal goes out.
    if (width <= 0 || qFuzzyCompare(width, m_tableWidth))
        return;
    m_tableWidth = width;
    // Before loading there is nothing to resize; the stored width is used when viewDidLoad builds
    // the views.
    if (m_popupView)
        m_popupView->setFrame(typeBoxFrame(width));
    if (m_placeHoldetForTextView)
        m_placeHoldetForTextView->setFrame(textViewFrame(width));
    emit tableWidthChanged();
}

qreal SuggestViewController::tableViewHeightForRowAtIndexPath(int section, int row) const
{
    return section == ContentSection && row == 0 ? 180.0 : 44.0;
}

// Compares the whole replacement with a single line break. Pasted text such as "a\nb" is not equal
// to it and is taken with its break.
bool SuggestViewController::textView(
    PlaceHoldetForTextView *textView, int location, int length, const QString &replacementText)
{
    Q_UNUSED(location)
    Q_UNUSED(length)
    if (replacementText == u"\n") {
        textView->resignFirstResponder();
        return false;
    }
    return true;
}

void SuggestViewController::sendSuggest()
{
    // QML can invoke this at any time, and before loading both views used below are null.
    if (!isViewLoaded())
        return;
    m_placeHoldetForTextView->resignFirstResponder();
    const QString content = m_placeHoldetForTextView->text();
    if (content.isEmpty()) {
        BRISAUtil::showAlertDialog(
            QStringLiteral("提示"), QStringLiteral("请填写建议内容，以便我们更好地为你服务！"));
        return;
    }
    // Without a stored phone number an empty string is sent, so a missing login does not stop the
    // suggestion.
    const QString phone = KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QStringLiteral(""));
    m_request->start(ServiceOperations::saveSuggestInfo(phone, m_popupView->selectContentLabel(), content),
        QStringLiteral("请求处理中，请稍候..."));
}

void SuggestViewController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    // A reply that arrived may still be a refusal, so the decrypted result decides, not the
    // arrival.
    if (!ServiceOperations::isPlainSuccess(AnswerDecoder::decryptedReturn(responseSOAPData))) {
        BRISAUtil::showAlertDialog(QString(), QStringLiteral("建议提交失败，请稍候尝试！"));
        return;
    }
    BRISAUtil::showAlertDialog(QString(), QStringLiteral("提交成功，感谢您的宝贵建议！"));
    // Popping removes whatever screen is on top. If the user has moved on while the request ran,
    // this test keeps the late answer from closing another screen.
    if (NavigationController *stack = navigationController(); stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}

void SuggestViewController::connectionDidFailWithError(const QString &)
{
    // The connection has logged the error's description.
    BRISAUtil::showAlertDialog(
        QStringLiteral("提示"), QStringLiteral("建议提交失败，\n请检查您的手机网络！"));
}

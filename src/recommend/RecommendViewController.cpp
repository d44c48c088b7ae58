/*
 * Runs the form that the recommendation screens share. Subclasses register their number fields and
 * supply the SMS text; the submit button checks the login, then the numbers, and starts a request.
 * The end of the request reaches the subclass's handlers, which pass a loaded answer to
 * showResult(). Result and wrong-number alerts carry a tag, and alertView() decides by it whether
 * to leave the screen, clear a field or change nothing.
 */
#include "RecommendViewController.h"

#include "ActionSheet.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "LoginGate.h"
#include "NavigationController.h"
#include "ProgressRequest.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

namespace {

constexpr int numberLength = 11;

} // namespace

RecommendViewController::RecommendViewController(const Texts &texts, QObject *parent)
    : ViewController(parent)
    , m_texts(texts)
    , m_viewSize(RecommendLayout::defaultViewSize)
    // The progress alert comes first; a request that cannot start takes it away again.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::BeforeStart, this))
{
    // Both handlers are virtual, so the subclass's version runs when the signal arrives.
    connect(m_request, &ProgressRequest::finished, this,
        [this](const QByteArray &responseSOAPData) { connectionDidFinishLoading(responseSOAPData); });
    connect(m_request, &ProgressRequest::failed, this,
        [this](const QString &errorDescription) { connectionDidFailWithError(errorDescription); });
}

void RecommendViewController::viewDidLoad()
{
    auto *submit = new BarButtonItem(QStringLiteral("推荐"), BarButtonItem::Style::Done);
    connect(submit, &BarButtonItem::triggered, this, &RecommendViewController::submitButtonPressed);
    navigationItem()->setRightBarButtonItem(submit);
}

void RecommendViewController::setBusiInfo(const BusiInfo &busiInfo)
{
    m_busiInfo = busiInfo;
    emit busiInfoChanged();
    // The description sets the height of its box, so a new business also moves the frames.
    emit layoutChanged();
}

void RecommendViewController::setViewSize(const QSizeF &size)
{
    // QSizeF counts as empty when either side is zero or less: a report of 320 x 0 is ignored and
    // the last usable size stays.
    if (size == m_viewSize || size.isEmpty())
        return;
    m_viewSize = size;
    emit layoutChanged();
}

SoapConnection *RecommendViewController::connection() const
{
    return m_request->connection();
}

AlertView *RecommendViewController::progressAlert() const
{
    return m_request->progressAlert();
}

void RecommendViewController::addNumberField(const NumberField &numberField)
{
    // Sends edits of the field to the virtual textField(), where the subclass accepts or rejects
    // them.
    numberField.field->setChangeFilter(
        [this](TextFieldState *field, TextRange range, const QString &replacement) {
            return textField(field, range, replacement);
        });
    // Fields are checked in the order they are added. The list points to them without owning them,
    // so they must live as long as the screen.
    m_numberFields.append(numberField);
}

void RecommendViewController::buttonpressed()
{
    for (const NumberField &numberField : std::as_const(m_numberFields))
        numberField.field->resignFirstResponder();
}

void RecommendViewController::submitButtonPressed()
{
    // One request at a time: its progress alert covers the screen until it ends.
    if (m_request->refusesWhileBusy())
        return;
    // Read anew on each press and before the numbers, so someone not logged in gets the login
    // sheet even with empty fields.
    const std::optional<LoginGate::StoredLogin> login = LoginGate::storedLogin();
    if (!login) {
        offerLogin();
        return;
    }
    // Stops at the first field that fails, so one press raises one alert at most.
    for (const NumberField &numberField : std::as_const(m_numberFields)) {
        if (!passes(numberField))
            return;
    }
    // The stored login's phone goes in separately; the numbers typed into the form travel inside
    // smsContent().
    m_request->start(ServiceOperations::mockUpSMS(login->phone, smsContent()), m_texts.progressText);
}

bool RecommendViewController::passes(const NumberField &numberField)
{
    const QString number = numberField.field->text();
    if (number.isEmpty()) {
        BRISAUtil::showAlertDialog(QString(), numberField.emptyMessage);
        return false;
    }
    if (number.size() != numberLength) {
        BRISAUtil::showAlertDialog(QString(), numberField.lengthMessage);
        return false;
    }
    // Unlike the two alerts above, this one is tagged: closing it empties the field and puts the
    // cursor back. A number of the wrong length stays, to be completed.
    if (!number.startsWith(u'1')) {
        showTaggedAlert(QStringLiteral("提示"), numberField.wrongMessage, numberField.wrongTag);
        return false;
    }
    return true;
}

void RecommendViewController::offerLogin()
{
    ActionSheet *sheet = LoginGate::showLoginSheet(m_texts.loginSheetTitle);
    connect(sheet, &ActionSheet::clickedButtonAtIndex, this,
        [this, sheet](int buttonIndex) { actionSheet(sheet, buttonIndex); });
}

void RecommendViewController::actionSheet(ActionSheet *actionSheet, int buttonIndex)
{
    Q_UNUSED(actionSheet)
    if (buttonIndex == LoginGate::loginButtonIndex)
        LoginGate::pushLoginScreen(this);
}

void RecommendViewController::alertView(AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(buttonIndex)
    const int tag = alertView->tag();
    // After a success the screen leaves the stack, if it is still on one.
    if (tag == SuccessTag) {
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
        return;
    }
    // The first field with a matching tag is taken, so tags must differ between fields and from
    // SuccessTag and FailureTag.
    for (const NumberField &numberField : std::as_const(m_numberFields)) {
        if (numberField.wrongTag == tag) {
            numberField.field->setText(QString());
            numberField.field->becomeFirstResponder();
            return;
        }
    }
    // The failure alert: the numbers stay for another try.
}

AlertView *RecommendViewController::showTaggedAlert(const QString &title, const QString &message, int tag)
{
    auto *alert = new AlertView(title, message, QStringLiteral("确定"), {});
    alert->setTag(tag);
    // With the screen as receiver, the connection ends when the screen is destroyed, and a late
    // click calls nothing.
    connect(alert, &AlertView::clickedButtonAtIndex, this,
        [this, alert](int buttonIndex) { alertView(alert, buttonIndex); });
    alert->show();
    return alert;
}

void RecommendViewController::showResult(const std::optional<QString> &answer)
{
    // An answer that isPlainSuccess() does not accept ends in the failure alert, which keeps the
    // numbers.
    if (ServiceOperations::isPlainSuccess(answer))
        showTaggedAlert(m_texts.successTitle, m_texts.successMessage, SuccessTag);
    else
        showTaggedAlert(m_texts.failureTitle, m_texts.failureMessage, FailureTag);
}

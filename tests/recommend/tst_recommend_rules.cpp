// The recommendation screens' rules that need neither the service nor the credential store:
// the typing limit through the fields' change callback, and the layout.
// ViewController.h needs the full NavigationController for its inline accessor.
#include "BusiRecommendViewController.h"
#include "NavigationController.h"
#include "QinyouNetViewController.h"
#include "RecommendLayout.h"
#include "TextFieldState.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// Code and description are the parameters because they are what these tests vary. The empty
// description is the case where the two screens differ.
BusiInfo business(const QString &code, const QString &description)
{
    BusiInfo info;
    info.busiId = 42;
    info.busiName = QStringLiteral("流量包10元");
    info.busiCode = code;
    info.busiDesc = description;
    info.isLeaf = 1;
    return info;
}

// A text that wraps over many lines in 277 pixels.
QString longDescription(int sentences)
{
    // Each sentence has 24 characters and no line break, so 10 sentences make 240 characters and
    // every wrap comes from the width alone. Zero sentences give an empty text.
    QString text;
    for (int i = 0; i < sentences; ++i)
        text += QStringLiteral("本业务每月提供国内通用流量，当月有效，不可结转。");
    return text;
}

QRectF descriptionBox(const QVariantMap &frames)
{
    // A missing entry converts to an empty rectangle, so a renamed frame shows up as a height of 0
    // in the comparisons.
    return frames.value(QStringLiteral("busiDescTextView")).toRectF();
}

} // namespace

// The controllers are created directly, without a navigation stack or a view, and asked for their
// state. The edit tests go from the translation of a text change into a range, through the limit
// that judges this range, to the fields of both screens. The layout tests go from the bare height
// rule through text measuring to complete frames.
class TestRecommendRules : public QObject
{
    Q_OBJECT

private slots:
    void editsTranslateToRanges_data();
    void editsTranslateToRanges();
    void numberFieldTakesEditsStartingWithinEleven_data();
    void numberFieldTakesEditsStartingWithinEleven();
    void familyFieldsBothLimited();
    void otherTagsAreNotLimitedOnTheBusinessScreen();
    void backgroundTapTakesTheKeyboardAway();
    void contentHeightRule_data();
    void contentHeightRule();
    void descriptionBoxFollowsTheMeasuredText();
    void emptyDescriptionShowsReplacementOnlyOnTheBusinessScreen();
    void framesFollowTheViewSize();
    void contentReachesTheDescriptionInAShortView();
};

void TestRecommendRules::editsTranslateToRanges_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The cursor position after the edit, or -1 when it is not known. Location and length refer to
    // the text before the edit.
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("replacement");

    // Ten digits become eleven: the "0" goes in at location 10 and replaces nothing, so the length
    // is 0.
    QTest::newRow("typed at the end") << "1380013800"
                                      << "13800138000" << 11 << 10 << 0 << "0";
    // The text already ends in three zeros, so the new one could have gone in at 8, 9, 10 or 11.
    // Without a cursor the last place is taken, 11, which is also the one the typing limit
    // refuses.
    QTest::newRow("typed at the end, cursor unknown") << "13800138000"
                                                      << "138001380000" << -1 << 11 << 0 << "0";
    // Repeated digits make the place ambiguous; the cursor tells it.
    QTest::newRow("typed at the start of repeats") << "11111111111"
                                                   << "111111111111" << 1 << 0 << 0 << "1";
    // The cursor stands at 3, after the new "9", so the edit replaced one character at location 2.
    QTest::newRow("replaced inside") << "13800138000"
                                     << "13900138000" << 3 << 2 << 1 << "9";
    // A deletion has an empty replacement: the character at location 10 is removed and the cursor
    // ends there.
    QTest::newRow("backspace at the end") << "13800138000"
                                          << "1380013800" << 10 << 10 << 1 << "";
    // All 14 digits are reported. The translation only describes the edit, and the limit is
    // applied separately by the screen.
    QTest::newRow("pasted into the empty field") << ""
                                                 << "13800138000138" << 14 << 0 << 0 << "13800138000138";
    QTest::newRow("all selected and replaced") << "138"
                                               << "2" << 1 << 0 << 3 << "2";
}

void TestRecommendRules::editsTranslateToRanges()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    const auto [range, replacement] = TextFieldState::changeBetween(before, after, cursor);
    QTEST(range.location, "location");
    QTEST(range.length, "length");
    QTEST(replacement, "replacement");
    // Checks the answer independently of the expected columns: applying the edit to the old text
    // must give the new one. The copy is needed because replace() changes the string it is called
    // on.
    QCOMPARE(QString(before).replace(range.location, range.length, replacement), after);
}

void TestRecommendRules::numberFieldTakesEditsStartingWithinEleven_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    // An edit is accepted when it starts at location 10 or lower and refused from 11 on.
    QTest::addColumn<bool>("accepted");

    QTest::newRow("eleventh digit") << "1380013800"
                                    << "13800138000" << 11 << true;
    // The added digit starts at location 11, right after the eleven that are there, and is
    // refused.
    QTest::newRow("twelfth digit") << "13800138000"
                                   << "138001380001" << 12 << false;
    QTest::newRow("twelfth digit, cursor unknown") << "13800138000"
                                                   << "138001380000" << -1 << false;
    // Replaces one character at location 10, which is still inside the limit.
    QTest::newRow("replacing the eleventh") << "13800138000"
                                            << "13800138009" << 11 << true;
    // The "9" goes in at location 2, so it is accepted although the field then holds 12 digits.
    // The length is judged again on submit.
    QTest::newRow("inserting inside a full number") << "13800138000"
                                                    << "139800138000" << 3 << true;
    // Only where the edit starts counts, not how long the replacement is.
    QTest::newRow("long paste at the start") << ""
                                             << "1380013800012345" << 16 << true;
    // The deletion starts at location 10. A full field must still accept it, or a wrong last digit
    // could not be removed.
    QTest::newRow("deleting the last") << "13800138000"
                                       << "1380013800" << 10 << true;
}

void TestRecommendRules::numberFieldTakesEditsStartingWithinEleven()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    QFETCH(bool, accepted);

    BusiRecommendViewController screen;
    TextFieldState *field = screen.phoneTextField();
    // The business screen limits the field by its tag. otherTagsAreNotLimitedOnTheBusinessScreen()
    // shows that a field with tag 5 passes freely.
    QCOMPARE(field->tag(), 0);
    field->setText(before);
    // edit() asks the screen and returns its verdict, whereas setText() above just puts the
    // starting text in place.
    QCOMPARE(field->edit(after, cursor), accepted);
    QCOMPARE(field->text(), accepted ? after : before);
}

void TestRecommendRules::familyFieldsBothLimited()
{
    QinyouNetViewController screen;
    for (TextFieldState *field : { screen.mainPhoneTextField(), screen.subPhoneTextField() }) {
        field->setText(QStringLiteral("13800138000"));
        QVERIFY(!field->edit(QStringLiteral("138001380001"), 12));
        QCOMPARE(field->text(), QStringLiteral("13800138000"));
        // Replaces the first digit, at location 0. A leading 2 may be typed, since the first digit
        // is judged on submit and not while typing.
        QVERIFY(field->edit(QStringLiteral("23800138000"), 1));
        QCOMPARE(field->text(), QStringLiteral("23800138000"));
    }
    // The family screen limits fields with tags 1 and 2, while the business screen's phone field
    // has tag 0. Changing a tag can therefore switch the limit off.
    QCOMPARE(screen.mainPhoneTextField()->tag(), 1);
    QCOMPARE(screen.subPhoneTextField()->tag(), 2);
}

void TestRecommendRules::otherTagsAreNotLimitedOnTheBusinessScreen()
{
    BusiRecommendViewController screen;
    TextFieldState other(QString(), 5);
    // A start at 30 would be refused in the phone field, but this field has another tag.
    QVERIFY(screen.textField(&other, { 30, 0 }, QStringLiteral("9")));
    // Refused for its location alone, although it would insert nothing.
    QVERIFY(!screen.textField(screen.phoneTextField(), { 11, 0 }, QString()));
    // Accepted because it starts at 10, even though the result would be longer than eleven.
    QVERIFY(screen.textField(screen.phoneTextField(), { 10, 5 }, QStringLiteral("12345")));
}

void TestRecommendRules::backgroundTapTakesTheKeyboardAway()
{
    BusiRecommendViewController busi;
    busi.phoneTextField()->becomeFirstResponder();
    busi.buttonpressed();
    QVERIFY(!busi.phoneTextField()->isFirstResponder());

    QinyouNetViewController family;
    family.mainPhoneTextField()->becomeFirstResponder();
    // Each of the two fields has been given the keyboard by now, so the tap has to cover both and
    // not just the main field.
    family.subPhoneTextField()->becomeFirstResponder();
    family.buttonpressed();
    QVERIFY(!family.mainPhoneTextField()->isFirstResponder());
    QVERIFY(!family.subPhoneTextField()->isFirstResponder());
}

void TestRecommendRules::contentHeightRule_data()
{
    QTest::addColumn<bool>("family");
    QTest::addColumn<double>("viewHeight");
    QTest::addColumn<double>("descriptionBox");
    QTest::addColumn<double>("expected");

    // 2H/3 + box against 1.1H; 367 * 1.1 = 403.7, 2 * 367 / 3 = 244.667.
    QTest::newRow("business, short") << false << 367.0 << 35.0 << 367.0 * 1.01;
    // 244.667 + 159 = 403.667 stays under 403.7, so the content is 1.01 * 367 = 370.67 high,
    // slightly more than the view.
    QTest::newRow("business, just below") << false << 367.0 << 159.0 << 367.0 * 1.01;
    // 244.667 + 159.1 = 403.767 passes 403.7 and is used as it is. The height thus jumps by about
    // 33 at the threshold instead of growing smoothly.
    QTest::newRow("business, just above") << false << 367.0 << 159.1 << 2.0 * 367.0 / 3.0 + 159.1;
    QTest::newRow("business, long") << false << 367.0 << 815.0 << 2.0 * 367.0 / 3.0 + 815.0;
    // 0.75H + box against 1.1H: the threshold box is 0.35H = 128.45.
    QTest::newRow("family, short") << true << 367.0 << 30.0 << 367.0 * 1.03;
    // 300 + 140 equals 1.1 * 400 = 440, and the result is still 1.03 * 400 = 412: the sum has to
    // exceed the threshold, not just reach it.
    QTest::newRow("family, exactly at the threshold") << true << 400.0 << 140.0 << 400.0 * 1.03;
    QTest::newRow("family, just above") << true << 400.0 << 140.5 << 300.0 + 140.5;
}

void TestRecommendRules::contentHeightRule()
{
    QFETCH(bool, family);
    QFETCH(double, viewHeight);
    QFETCH(double, descriptionBox);
    QFETCH(double, expected);
    const qreal height = family ? RecommendLayout::qinyouNetContentHeight(viewHeight, descriptionBox)
                                : RecommendLayout::busiRecommendContentHeight(viewHeight, descriptionBox);
    // QCOMPARE allows for rounding between floating-point values, which the thirds and the decimal
    // factors need.
    QCOMPARE(height, expected);
}

void TestRecommendRules::descriptionBoxFollowsTheMeasuredText()
{
    const qreal oneLine = RecommendLayout::measuredTextHeight(QStringLiteral("简介"), 277);
    // Needed for the comparison below, which would mean little if one line measured 0.
    QVERIFY(oneLine > 0);
    const qreal many = RecommendLayout::measuredTextHeight(longDescription(10), 277);
    QVERIFY2(many > 5 * oneLine, "a long description wraps over many lines");
    QVERIFY2(RecommendLayout::measuredTextHeight(longDescription(10), 283) <= many,
        "a wider box needs no more lines");
    // 400 sentences are 9600 characters, far beyond the cap, so the measured height stops at 2000.
    QCOMPARE(RecommendLayout::measuredTextHeight(longDescription(400), 277), 2000.0);
    // An empty text measures 0, not the height of one line. The family screen's box for an empty
    // description rests on this.
    QCOMPARE(RecommendLayout::measuredTextHeight(QString(), 277), 0.0);

    BusiRecommendViewController busi;
    busi.setBusiInfo(business(QStringLiteral("LLB10"), longDescription(10)));
    // The business screen adds 15 to the text height, the family screen below adds 10 and measures
    // at 283 instead of 277.
    QCOMPARE(descriptionBox(busi.frames()).height(), many + 15);
    // Setting another business on the same screen must lay it out again, not keep the earlier box.
    busi.setBusiInfo(business(QStringLiteral("LLB10"), longDescription(400)));
    QCOMPARE(descriptionBox(busi.frames()).height(), 2015.0);
    // The capped text plus 15 gives a box of 2015, well past the threshold, so the content is
    // 244.667 + 2015 = 2259.667 high.
    QCOMPARE(busi.contentSize().height(), 2.0 * 367 / 3 + 2015);

    QinyouNetViewController family;
    family.setBusiInfo(business(QStringLiteral("QNQYW"), longDescription(10)));
    const qreal familyText = RecommendLayout::measuredTextHeight(longDescription(10), 283);
    QCOMPARE(descriptionBox(family.frames()).height(), familyText + 10);
}

void TestRecommendRules::emptyDescriptionShowsReplacementOnlyOnTheBusinessScreen()
{
    BusiRecommendViewController busi;
    busi.setBusiInfo(business(QStringLiteral("LLB10"), QString()));
    QCOMPARE(busi.busiDescText(), QStringLiteral("暂无业务描述。"));
    QCOMPARE(busi.busiNameText(), QStringLiteral("流量包10元"));
    const qreal replacement = RecommendLayout::measuredTextHeight(QStringLiteral("暂无业务描述。"), 277);
    // The box is sized for the replacement text that is shown, not for the empty description that
    // was set.
    QCOMPARE(descriptionBox(busi.frames()).height(), replacement + 15);

    QinyouNetViewController family;
    family.setBusiInfo(business(QStringLiteral("QNQYW"), QString()));
    QCOMPARE(family.busiDescText(), QString());
    // No replacement here: the empty text measures 0, and the margin of 10 is all that is left.
    QCOMPARE(descriptionBox(family.frames()).height(), 10.0);
    // 0.75 * 367 + 10 = 285.25 is below 403.7, so the short rule applies.
    QCOMPARE(family.contentSize(), QSizeF(320, 367 * 1.03));
}

void TestRecommendRules::framesFollowTheViewSize()
{
    const RecommendLayout::Frames busi
        = RecommendLayout::busiRecommendFrames(QSizeF(480, 207), QStringLiteral("简介"));
    QCOMPARE(busi.frame("phoneLabel"), QRectF(10, 5, 300, 40));
    // The phone field is 20 narrower than the view, 460 of 480, while the labels keep their widths
    // of 300 and 200.
    QCOMPARE(busi.frame("phoneTextField"), QRectF(10, 40, 460, 40));
    QCOMPARE(busi.frame("busiNameLabel"), QRectF(10, 80, 300, 40));
    QCOMPARE(busi.frame("busiNameTextview"), QRectF(10, 115, 458, 35));
    QCOMPARE(busi.frame("busiDescLabel"), QRectF(10, 155, 200, 40));
    // Only the corner and the width are compared, because the height depends on the font the text
    // is measured with.
    QCOMPARE(busi.frame("busiDescTextView").topLeft(), QPointF(10, 190));
    QCOMPARE(busi.frame("busiDescTextView").width(), 457.0);
    QCOMPARE(busi.frame("scrollView"), QRectF(0, 0, 480, 207));
    QCOMPARE(busi.contentSize.width(), 480.0);

    const RecommendLayout::Frames family
        = RecommendLayout::qinyouNetFrames(QSizeF(320, 367), QStringLiteral("简介"));
    QCOMPARE(family.frame("mainPhoneTextField"), QRectF(10, 40, 300, 40));
    // The second label and field push the rows below them down by 75 against the business screen:
    // the business name label moves from 80 to 155 and the description box from 190 to 265.
    QCOMPARE(family.frame("subPhoneLabel"), QRectF(10, 80, 300, 40));
    QCOMPARE(family.frame("subPhoneTextField"), QRectF(10, 115, 300, 40));
    QCOMPARE(family.frame("busiNameLabel"), QRectF(10, 155, 300, 40));
    QCOMPARE(family.frame("busiNameTextview"), QRectF(10, 190, 299, 35));
    QCOMPARE(family.frame("busiDescLabel"), QRectF(10, 230, 200, 40));
    QCOMPARE(family.frame("busiDescTextView").topLeft(), QPointF(10, 265));
    QCOMPARE(family.frame("busiDescTextView").width(), 299.0);

    // No business is set on this screen, so its frames must match those for the replacement text.
    // It also shows that setViewSize() lays the screen out again.
    BusiRecommendViewController screen;
    screen.setViewSize(QSizeF(480, 207));
    QCOMPARE(screen.frames(),
        RecommendLayout::busiRecommendFrames(QSizeF(480, 207), QStringLiteral("暂无业务描述。")).frames);
}

void TestRecommendRules::contentReachesTheDescriptionInAShortView()
{
    // A 740 x 360 window: the height rules alone end above the description box's bottom.
    const QSizeF turned(740, 247);
    // For a tall box the business rule gives 2 * 247 / 3 = 164.667 plus the box, but the box
    // starts at 190. The family rule gives 0.75 * 247 = 185.25 plus the box, which starts at 265.
    // The box's bottom plus 10 has to win, or the end of the description could not be scrolled
    // into view.
    for (const RecommendLayout::Frames &layout :
        { RecommendLayout::busiRecommendFrames(turned, longDescription(2)),
            RecommendLayout::qinyouNetFrames(turned, longDescription(2)) }) {
        const QRectF box = layout.frame("busiDescTextView");
        QCOMPARE(layout.contentSize, QSizeF(740, box.bottom() + 10));
    }
}

// Measuring text needs fonts, and therefore a GUI application object rather than a plain core one.
QTEST_MAIN(TestRecommendRules)
#include "tst_recommend_rules.moc"

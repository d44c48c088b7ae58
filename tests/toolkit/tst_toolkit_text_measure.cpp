// The text measure against what Qt Quick draws: for the texts the screens show, the measured
// height is the height of the same text in a wrapping QML Text and TextEdit of the same width,
// long words and line breaks included.
#include "TextMeasure.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

class TestToolkitTextMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measuresWhatTheViewsDraw_data();
    void measuresWhatTheViewsDraw();
    void heightStopsAtTheLimit();

private:
    // The content height of `text` in a QML item of the given kind ("Text" or "TextEdit").
    qreal drawnHeight(const QString &kind, const QString &text, int pixelSize, qreal width);

    QQmlEngine m_engine;
};

void TestToolkitTextMeasure::initTestCase()
{
    // The client's font, as the views draw in it.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(17);
    QGuiApplication::setFont(font);
}

qreal TestToolkitTextMeasure::drawnHeight(
    const QString &kind, const QString &text, int pixelSize, qreal width)
{
    QQmlComponent component(&m_engine);
    component.setData(QStringLiteral("import QtQuick\n"
                                     "%1 { wrapMode: %1.Wrap; font.family: Qt.application.font.family; "
                                     "font.pixelSize: %2 }")
                          .arg(kind)
                          .arg(pixelSize)
                          .toUtf8(),
        QUrl());
    const std::unique_ptr<QObject> item(component.createWithInitialProperties({
        { QStringLiteral("text"), text },
        { QStringLiteral("width"), width },
    }));
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        return -1;
    }
    return item->property("contentHeight").toReal();
}

void TestToolkitTextMeasure::measuresWhatTheViewsDraw_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<qreal>("width");

    const QString description = QStringLiteral("本业务每月提供国内通用流量，当月有效，不可结转。");
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        { "one long Latin word", QString(120, u'a') },
        { "Chinese then one long number", QStringLiteral("编号") + QString(80, u'7') },
        { "Chinese sentences", description.repeated(4) },
        { "words with a word wider than the line",
            QStringLiteral("Flow package ") + QString(60, u'x') + QStringLiteral(" renews monthly") },
        { "line breaks and a blank line", QStringLiteral("第一行\n第二行\n\n") + description },
        { "short", QStringLiteral("简介") },
    };
    // The description boxes (15 pixels, 277 and 283 wide) and the about and help rows (14 pixels).
    for (const auto &[name, text] : texts) {
        QTest::addRow("%s, 15 px in 277", name) << text << 15 << 277.0;
        QTest::addRow("%s, 15 px in 283", name) << text << 15 << 283.0;
        QTest::addRow("%s, 14 px in 320", name) << text << 14 << 320.0;
    }
}

void TestToolkitTextMeasure::measuresWhatTheViewsDraw()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(qreal, width);

    const qreal measured = TextMeasure::wrappedHeight(text, pixelSize, width, 2000);
    QVERIFY(measured > 0);
    QCOMPARE(measured, drawnHeight(QStringLiteral("Text"), text, pixelSize, width));
    QCOMPARE(measured, drawnHeight(QStringLiteral("TextEdit"), text, pixelSize, width));
}

void TestToolkitTextMeasure::heightStopsAtTheLimit()
{
    const QString text = QString(5000, u'a');
    const qreal whole = TextMeasure::wrappedHeight(text, 15, 277, 100000);
    QVERIFY(whole > 2000);
    QCOMPARE(TextMeasure::wrappedHeight(text, 15, 277, 2000), 2000.0);
    QCOMPARE(TextMeasure::wrappedHeight(QString(), 15, 277, 2000), 0.0);
}

QTEST_MAIN(TestToolkitTextMeasure)
#include "tst_toolkit_text_measure.moc"

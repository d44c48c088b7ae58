// Every screen class the QML module registers is drawn by a view: the class (or a base class)
// names one in its class info "view", and that file is in the module and compiles. The list of
// classes is the module's own type registrations (the qmltypes file the build writes), so a new
// screen is checked as soon as the views can name it.
#include "BrisaViews.h"
#include "ScreenViews.h"
#include "ViewController.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaType>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

namespace {

// The C++ class names of the components in a qmltypes file: the `name` of each block at the
// depth of a Component (Module { Component { name: "..." } }), not those of its members.
QStringList componentClassNames(const QString &qmltypes)
{
    QStringList names;
    int depth = 0;
    const QStringList lines = qmltypes.split(u'\n');
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (depth == 2 && text.startsWith(u"name: \"") && text.endsWith(u'"'))
            names << text.mid(7, text.size() - 8);
        // Members open and close their braces on one line; Module and Component on lines of their own.
        depth += int(text.count(u'{')) - int(text.count(u'}'));
    }
    return names;
}

// The metaobjects of the module's classes (all QObjects, registered as pointers); nullptr for
// a name no class was registered under.
QList<const QMetaObject *> metaObjectsOf(const QStringList &classNames)
{
    QList<const QMetaObject *> types;
    for (const QString &name : classNames)
        types << QMetaType::fromName((name + u'*').toUtf8()).metaObject();
    return types;
}

QString errorsOf(const QQmlComponent &component)
{
    QStringList lines;
    const QList<QQmlError> errors = component.errors();
    for (const QQmlError &error : errors)
        lines << error.toString();
    return lines.join(u"\n  ");
}

} // namespace

class TestScreenViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyScreenHasAView_data();
    void everyScreenHasAView();

private:
    QList<const QMetaObject *> m_screens;
    // The classes other screen classes derive from: an abstract base may leave its view to them.
    QSet<const QMetaObject *> m_bases;
};

void TestScreenViews::initTestCase()
{
    BrisaViews::initialize();
    // The module registers its classes (and their metatypes) when it is first imported.
    QQmlEngine engine;
    QQmlComponent import(&engine);
    import.setData("import Brisa\nimport QtQml\nQtObject {}", QUrl());
    QVERIFY2(import.isReady(), qPrintable(errorsOf(import)));

    QFile qmltypes(QStringLiteral(BRISA_VIEWS_TYPEINFO));
    QVERIFY2(qmltypes.open(QIODevice::ReadOnly), qPrintable(qmltypes.fileName()));
    const QStringList classNames = componentClassNames(QString::fromUtf8(qmltypes.readAll()));
    const QList<const QMetaObject *> types = metaObjectsOf(classNames);
    for (qsizetype i = 0; i < types.size(); ++i) {
        QVERIFY2(types.at(i),
            qPrintable(classNames.at(i) + QStringLiteral(" of the qmltypes file names no registered class")));
        if (types.at(i)->inherits(&ViewController::staticMetaObject))
            m_screens << types.at(i);
    }
    QVERIFY2(m_screens.contains(&ViewController::staticMetaObject),
        "no ViewController among the module's types: the qmltypes file has not been read as it is written");
    for (const QMetaObject *screen : std::as_const(m_screens)) {
        for (const QMetaObject *base = screen->superClass(); base; base = base->superClass())
            m_bases.insert(base);
    }
}

void TestScreenViews::everyScreenHasAView_data()
{
    QTest::addColumn<const QMetaObject *>("screen");
    for (const QMetaObject *screen : std::as_const(m_screens))
        QTest::newRow(screen->className()) << screen;
}

void TestScreenViews::everyScreenHasAView()
{
    QFETCH(const QMetaObject *, screen);
    const QUrl view = ScreenViews::viewFor(*screen);
    if (view.isEmpty()) {
        if (m_bases.contains(screen))
            QSKIP("a base class, drawn only as one of its subclasses");
        QFAIL(qPrintable(
            QStringLiteral("%1 names no view: declare it with Q_CLASSINFO(\"%2\", \"area/NameView.qml\")")
                .arg(QString::fromUtf8(screen->className()), QString::fromUtf8(ScreenViews::classInfoName))));
    }

    QQmlEngine engine;
    const QUrl file = BrisaViews::moduleUrl(view.toString());
    QQmlComponent component(&engine, file);
    QVERIFY2(component.isReady(),
        qPrintable(QStringLiteral("%1 names the view \"%2\", which does not load (%3):\n  %4")
                       .arg(QString::fromUtf8(screen->className()), view.toString(), file.toString(),
                           errorsOf(component))));
}

QTEST_MAIN(TestScreenViews)
#include "tst_views_screen_views.moc"

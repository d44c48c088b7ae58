// The edge's request reading on its own: where a request ends, what is refused and with which
// status, whatever pieces the bytes arrive in.
#include "RequestReader.h"

#include <QTest>

#include <string>

namespace {

constexpr std::size_t headerLimit = 256;
constexpr std::size_t bodyLimit = 64;

// What the reader makes of `bytes` arriving in pieces of `piece` bytes (0: all at once): one
// word per request ("POST /p 5" for its method, target and body size), or the refusal's status.
QStringList readAll(const std::string &bytes, std::size_t piece)
{
    RequestReader reader(headerLimit, bodyLimit);
    QStringList outcomes;
    const auto settle = [&](RequestReader::Verdict verdict) {
        while (verdict == RequestReader::Verdict::Complete) {
            bool keepAlive = false;
            const HttpRequest request = reader.take(&keepAlive);
            outcomes << QString::fromStdString(
                request.method + " " + request.target + " " + std::to_string(request.body.size()));
            verdict = reader.feed({});
        }
        return verdict == RequestReader::Verdict::Refused;
    };
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        if (settle(reader.feed(std::string_view(bytes).substr(at, step)))) {
            outcomes << QString::number(reader.refusalStatus());
            break;
        }
    }
    return outcomes;
}

} // namespace

class ServerRequestFramingTest : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void holdsTheDeclaredLengthAtOnce();
};

void ServerRequestFramingTest::verdicts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("outcomes");
    const QByteArray post = "POST /p HTTP/1.1\r\nHost: h\r\n";
    QTest::newRow("length") << post + "Content-Length: 5\r\n\r\nhello" << QStringList { "POST /p 5" };
    QTest::newRow("chunked") << post + "Transfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2\r\nlo\r\n0\r\n\r\n"
                             << QStringList { "POST /p 5" };
    QTest::newRow("pipelined, the second incomplete") << post + "Content-Length: 2\r\n\r\nhi"
            + "GET /q?wsdl HTTP/1.1\r\n\r\n" + post
            + "Content-Length: 9\r\n\r\nx" << QStringList { "POST /p 2", "GET /q?wsdl 0" };
    QTest::newRow("the same length twice")
        << post + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nhi" << QStringList { "POST /p 2" };
    // Each of these is a way to make two parsers disagree on where the body ends.
    QTest::newRow("white space before the colon")
        << post + "Content-Length : 5\r\n\r\nhello" << QStringList { "400" };
    QTest::newRow("two different lengths")
        << post + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nhello" << QStringList { "400" };
    QTest::newRow("length and chunks")
        << post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
        << QStringList { "400" };
    QTest::newRow("a coding before chunked") << post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n"
                                             << QStringList { "400" };
    QTest::newRow("a transfer coding without chunked")
        << post + "Transfer-Encoding: gzip\r\n\r\nhello" << QStringList { "400" };
    QTest::newRow("chunked twice") << post
            + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   << QStringList { "400" };
    QTest::newRow("a bare LF") << QByteArray("POST /p HTTP/1.1\nContent-Length: 1\n\nx")
                               << QStringList { "400" };
    QTest::newRow("a bare CR") << post + "X-A: 1\rContent-Length: 1\r\n\r\nx" << QStringList { "400" };
    // Obsolete line folding is joined with a space, as RFC 9112 allows.
    QTest::newRow("a folded header line")
        << post + "Content-Length:\r\n 5\r\n\r\nhello" << QStringList { "POST /p 5" };
    QTest::newRow("a chunk extension") << post + "Transfer-Encoding: chunked\r\n\r\n1;a=b\r\nx\r\n0\r\n\r\n"
                                       << QStringList { "400" };
    QTest::newRow("a trailer") << post + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\nX-T: 1\r\n\r\n"
                               << QStringList { "400" };
    QTest::newRow("a bare LF after a chunk") << post + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\n0\r\n\r\n"
                                             << QStringList { "400" };
    QTest::newRow("a chunk size in error") << post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                           << QStringList { "400" };
    QTest::newRow("content coding") << post + "Content-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx"
                                    << QStringList { "415" };
    QTest::newRow("identity coding") << post + "Content-Encoding: identity\r\nContent-Length: 1\r\n\r\nx"
                                     << QStringList { "POST /p 1" };
    QTest::newRow("another method") << QByteArray("PUT /p HTTP/1.1\r\nContent-Length: 1\r\n\r\nx")
                                    << QStringList { "405" };
    QTest::newRow("another version") << QByteArray("GET /p HTTP/2.0\r\n\r\n") << QStringList { "400" };
    QTest::newRow("declared length beyond the limit") << post + "Content-Length: 65\r\n\r\n"
                                                      << QStringList { "413" };
    QTest::newRow("chunks beyond the limit")
        << post + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'x') + "\r\n1\r\nx\r\n0\r\n\r\n"
        << QStringList { "413" };
    QTest::newRow("header lines beyond the limit") << post + "X-Pad: " + QByteArray(300, 'p') + "\r\n\r\n"
                                                   << QStringList { "431" };
    QTest::newRow("header lines beyond the limit, never ended")
        << post + "X-Pad: " + QByteArray(300, 'p') << QStringList { "431" };
}

void ServerRequestFramingTest::verdicts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, outcomes);
    const std::string text = bytes.toStdString();
    for (const std::size_t piece :
        { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 7 }, text.size() / 2 + 1 })
        QCOMPARE(readAll(text, piece), outcomes);
}

// The body's memory for its declared length is taken with its first byte: it counts from then.
void ServerRequestFramingTest::holdsTheDeclaredLengthAtOnce()
{
    RequestReader reader(headerLimit, bodyLimit);
    QCOMPARE(
        reader.feed("POST /p HTTP/1.1\r\nContent-Length: 60\r\n\r\nx"), RequestReader::Verdict::Incomplete);
    QVERIFY(reader.headersDone());
    QVERIFY(reader.heldBytes() >= 60);
    QCOMPARE(reader.feed(std::string(59, 'x')), RequestReader::Verdict::Complete);
}

QTEST_GUILESS_MAIN(ServerRequestFramingTest)
#include "tst_server_request_framing.moc"

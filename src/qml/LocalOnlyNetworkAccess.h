#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QUrl;

// The network access of the views' QML engine. The views show the client's own pictures and
// files only, so a request for anything else (a picture, page or file named by a text from
// outside, on any host, loopback included) is refused before it leaves: the reply fails at
// once and nothing is sent.
class LocalOnlyNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // Called by the engine from more than one thread; holds no state.
    QNetworkAccessManager *create(QObject *parent) override;

    // Resources of the client itself: qrc:, file: and data: URLs.
    static bool isLocal(const QUrl &url);
};

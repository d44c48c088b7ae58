#include "TokenRepository.h"

#include "RandomBytes.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

constexpr int tokenBytes = 32;
constexpr std::int64_t secondsPerDay = std::int64_t { 24 } * 60 * 60;

} // namespace

QByteArray TokenRepository::digest(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QString TokenRepository::issue(const QString &phone)
{
    QString token
        = QString::fromLatin1(RandomBytes::generate(tokenBytes)
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const QByteArray tokenDigest = digest(token);
    m_connection.write([&](StoreSession &db) {
        // The client never renews a token, it logs in again: drop what can no longer be used, and
        // the agent's sessions beyond the newest few (row ids grow with every insert).
        db.prepare("DELETE FROM login_tokens WHERE expires_at <= ?1")->bind(1, now).run();
        db.prepare("INSERT INTO login_tokens (digest, phone, expires_at) VALUES (?1, ?2, ?3)")
            ->bind(1, tokenDigest)
            .bind(2, phone)
            .bind(3, now + std::int64_t(m_validityDays) * secondsPerDay)
            .run();
        db.prepare("DELETE FROM login_tokens WHERE phone = ?1 AND rowid NOT IN"
                   " (SELECT rowid FROM login_tokens WHERE phone = ?1 ORDER BY rowid DESC LIMIT ?2)")
            ->bind(1, phone)
            .bind(2, std::int64_t(livePerAgent))
            .run();
    });
    return token;
}

bool TokenRepository::isValid(const QString &phone, const QString &token)
{
    if (token.isEmpty())
        return false;
    auto query = m_connection.prepare("SELECT phone, expires_at FROM login_tokens WHERE digest = ?1");
    query->bind(1, digest(token));
    if (!query->step())
        return false;
    return query->text(0) == phone && query->integer(1) > QDateTime::currentSecsSinceEpoch();
}

void TokenRepository::revokeAll(const QString &phone)
{
    m_connection.write([&](StoreSession &db) {
        db.prepare("DELETE FROM login_tokens WHERE phone = ?1")->bind(1, phone).run();
    });
}

std::int64_t TokenRepository::purgeExpired(StoreSession &connection)
{
    std::int64_t purged = 0;
    connection.write([&](StoreSession &db) {
        purged = db.prepare("DELETE FROM login_tokens WHERE expires_at <= ?1")
                     ->bind(1, std::int64_t(QDateTime::currentSecsSinceEpoch()))
                     .run();
    });
    return purged;
}

#pragma once

#include "ServiceSettings.h"
#include "StoreSession.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The nine operations of the phone interface. Each takes decrypted parameters and gives the
// plain answer text (JSON or a bare result code) and a short outcome for the request log,
// which never holds a parameter value.
class Operations
{
public:
    using Parameters = QHash<QString, QString>;

    struct Result
    {
        QString answer;
        QString outcome;
        bool credentialsRefused = false; // a login whose phone number and password were not accepted
    };

    struct Definition
    {
        QString name;
        QStringList parameters;
        Result (Operations::*handler)(StoreSession &, const Parameters &) const;
    };

    explicit Operations(ServiceSettings settings)
        : m_settings(std::move(settings))
    { }

    static const QList<Definition> &definitions();
    // A login refused without looking at the password: the same answer as a wrong one.
    static Result refusedLogin(const QString &outcome);
    static const Definition *find(const QString &operation);
    // A write refused because its address (or every address) sent too many lately: the
    // operation's failure answer, nothing stored.
    static Result overWriteLimit(const QString &operation);

    // `parameters` holds every name the definition lists.
    Result run(const Definition &definition, StoreSession &connection, const Parameters &parameters) const
    {
        return (this->*definition.handler)(connection, parameters);
    }

private:
    Result login(StoreSession &db, const Parameters &p) const;
    Result queryUserInfo(StoreSession &db, const Parameters &p) const;
    Result queryBankInfo(StoreSession &db, const Parameters &p) const;
    Result queryRecommendRecords(StoreSession &db, const Parameters &p) const;
    Result mockUpSMS(StoreSession &db, const Parameters &p) const;
    Result saveSuggestInfo(StoreSession &db, const Parameters &p) const;
    Result queryVersionInfo(StoreSession &db, const Parameters &p) const;
    Result queryBusiInfo(StoreSession &db, const Parameters &p) const;
    Result queryBusiHotInfo(StoreSession &db, const Parameters &p) const;

    bool tokenIsValid(StoreSession &db, const Parameters &p) const;

    ServiceSettings m_settings;
};

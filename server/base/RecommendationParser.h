#pragma once

#include <QString>

#include <optional>

// One recommendation as the simulated ordering SMS carries it:
//   "OPIOS_" customer "#" business code            (an ordinary business)
//   "OPIOS_" main "#" sub "#" kind                 (a family network; kind is one digit)
struct Recommendation
{
    QString customerNumber; // the main number of a family network
    QString subNumber; // null for an ordinary business
    QString busiCode; // null for a family network
    int familyKind = 0;

    bool isFamilyNetwork() const { return !subNumber.isNull(); }
};

class RecommendationParser
{
public:
    // Absent for any text not in one of the two forms.
    static std::optional<Recommendation> parse(const QString &smsContent);
    // The ordering text for a recommendation; parse(compose(r)) gives r back.
    static QString compose(const Recommendation &recommendation);
    // Family networks come in two kinds, 1 and 2; no other kind can be ordered.
    static bool isOrderableFamilyKind(int kind) { return kind == 1 || kind == 2; }
};

#pragma once

#include <QDate>
#include <QString>
#include <optional>

/** One row of `Activity`, as every writer composes it. Empty texts and absent numbers are stored as NULL. */
struct ActivityRow
{
    QString id;
    QDate date;
    QString activity;
    QString notes;
    QString foodType;
    QString foodState;
    bool regurge = false;
    bool forceFeed = false;
    bool overNight = false;
    bool foodRefused = false;
    bool scented = false;
    std::optional<int> foodQty;
    QString stamp;
    QString month;
    QString year;
    std::optional<double> totalAssociatedCost;
    std::optional<double> length;
    std::optional<double> weight;
    QString lengthUnit;
    QString weightUnit;
    QString pairedWith;
    std::optional<int> numEggsLaid;
    std::optional<int> numEggsGood;
    std::optional<int> numEggsBad;
    std::optional<int> numEggsQuestionable;
    QString clutchId;
    QString user1;
    QString user2;
};

#pragma once

#include <QDateTime>
#include <QString>

class Progress;
class Workspace;

/**
 * Fills an installation with a large, believable collection for benchmarks, stored as the program stores it: animals
 * of the starter species with both record halves, codes and morphs; those bred here hatched in clutches of the
 * collection's adults (clutch records with their eggs and outcome, the dam's egg laying or live birth, lineage over
 * two generations); racks of 30 x 32 tubs housing most living animals; photos (every animal offered for sale has a
 * cage card and a certificate photo); a lifetime of activity rows each; the feeder stock on hand. The same options
 * give the same collection.
 */
class CollectionGenerator
{
public:
    struct Options
    {
        int animals = 10000;
        int activities = 1000000;
        quint32 seed = 20261213;
        /** The moment the collection is made: the newest dates and stamps are before it. */
        QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7));
    };

    /** Raised whenever the same options would make a different collection, so that a cached one is made again. */
    static constexpr int version = 2;

    explicit CollectionGenerator(Options options);

    /**
     * One line naming the generator's version and the options: bench_generate writes it beside the collection it
     * made, and scripts/bench makes the collection again when the line it expects differs.
     */
    QString stamp() const;

    /** Makes a new installation in the folder and fills it; refuses a folder that holds a data directory. */
    bool createInstallation(const QString& installationPath, QString* error, Progress* progress = nullptr);

    /**
     * Adds the collection to the open database of the workspace's new installation, in one transaction, through the
     * demo's row writers; the workspace clock is left at the last activity's moment.
     */
    bool fill(Workspace& ws, QString* error, Progress* progress = nullptr);

private:
    Options m_options;
};

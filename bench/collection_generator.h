#pragma once

#include <QDateTime>
#include <QString>

class Progress;
class Workspace;

/**
 * Fills an installation with a large, believable collection for benchmarks: animals of the starter species with
 * both record halves, lineage, codes and morphs, and a lifetime of activity rows each, stored as the program stores
 * them. The same options give the same collection.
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

    explicit CollectionGenerator(Options options);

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

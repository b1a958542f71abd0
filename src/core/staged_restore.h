#pragma once

#include <QString>
#include <memory>

class QLockFile;

/**
 * Putting a restored data directory in place. A restore first builds the data directory as it will be in a staging
 * folder inside the installation folder (`.vexlo-restore-XXXXXX/Data/`); once that is complete it is marked ready,
 * and from then on the restore is carried through even if the program is stopped: the next opening of the
 * installation finishes it before anything reads the data. A staging folder that was never marked ready is thrown
 * away, and the data is as it was.
 */
namespace StagedRestore {

/** The name pattern of the staging folders, inside the installation folder. */
QString folderPattern();

/**
 * Claims a new staging folder for the restore that builds it: while the claim is held (by a running program),
 * another workstation's opening leaves the folder alone until it is ready. Null when the claim cannot be made.
 */
std::unique_ptr<QLockFile> claim(const QString& stagingRoot);

/** Marks a complete staging folder (its root, ending in '/') as ready to be put in place. */
bool markReady(const QString& stagingRoot, QString* error);

/**
 * Puts a ready staging folder in place in the data directory: the database's pages are copied into the live
 * database in one transaction (which other workstations wait for), then every other file of the staging folder is
 * moved over its live namesake. Run again after a stop, it finishes the same work: the pages are not copied twice,
 * and files already moved are not looked for again. The ready mark is gone when it returns. False with the reason
 * when the pages could not be copied (nothing was changed) or files could not be moved (named in the reason).
 */
bool putInPlace(const QString& stagingRoot, const QString& dataDirectory, QString* error);

/**
 * Finishes a restore that was stopped after its staging folder was ready, and removes the staging folders left in
 * the installation folder, except one a running restore still builds. Called before an installation's database is
 * opened. False with the reason when a ready restore could not be finished.
 */
bool finishInterrupted(const QString& installationPath, QString* error);

} // namespace StagedRestore

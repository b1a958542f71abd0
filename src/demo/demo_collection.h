#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class Workspace;

/**
 * A small, believable collection for trying the program: about thirty animals of several species with morphs,
 * lineage over two generations, codes, photos, and some sold, dead and inactive animals. Dates and photo stamps
 * follow the workspace clock, so a fixed clock gives the same collection every time.
 */
namespace DemoCollection {

/**
 * Makes a new installation in the folder, opens it in the workspace and fills it. Refuses a folder that already
 * holds a data directory. When filling fails, the new installation is left empty and error says so. The demo keeps
 * feeder stock, so the program folder's `zv.ini` records feeder inventory tracking as on, unless the keeper has
 * already answered the question.
 */
bool create(Workspace& workspace, const QString& installationPath, QString* error);

/** Adds the collection to the open database of a new installation, in one transaction. */
bool fill(Workspace& workspace, QString* error);

/** How many animals fill() adds. */
int animalCount();

/** A picture of a snake in the given colours, drawn without fonts; variant changes its pose. */
QImage drawSnake(const QColor& body, const QColor& pattern, int variant);

} // namespace DemoCollection

#pragma once

#include "species_list.h"

#include <QDialog>
#include <optional>

class Database;
class Prompter;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

/**
 * "Edit Species List": the species rows with their six fields, and the morphs of the current species with Add and
 * Delete. Opened for a morph look-up it lists only the animal's common name, and a double-click on a morph hands
 * that morph to the animal record.
 */
class SpeciesWindow : public QDialog
{
    Q_OBJECT
public:
    /** lookupCommonName set: morph look-up mode for the animal of that common name. */
    SpeciesWindow(Database& db, Prompter& prompter, std::optional<QString> lookupCommonName, QWidget* parent = nullptr);

Q_SIGNALS:
    /** Emitted when a morph is double-clicked in morph look-up mode (the window then closes). */
    void morphChosen(const QString& morph);
    /** Emitted when a rename was carried into the animal records: the animal list must be read again. */
    void animalsChanged();

protected:
    /** Closing by any means settles a pending edit first; a refused store keeps the window open. */
    void done(int result) override;

private:
    void showSpecies(int row);
    void showMorphs(bool all);
    void showRow();
    void onSpeciesMoved(int row);
    void onAddSpecies();
    void onDeleteSpecies();
    void onStore();
    void onAddMorph();
    void onDeleteMorph();
    void onMorphActivated(QListWidgetItem* item);
    QString currentCommonName() const;
    /** The row in the edits with what is typed there. */
    SpeciesRow typedRow() const;
    bool hasPendingEdit() const;
    /** Stores the typed row; false (said why) when it was refused. */
    bool storeTyped();
    /**
     * Before the edits show another row: a pending edit is stored or thrown away as the keeper answers. False when
     * the store was refused, so that the typed values stay. stored is true when something was written.
     */
    bool settlePending(bool* stored);
    int indexOf(const QVariant& key) const;

    Database& m_db;
    Prompter& m_prompter;
    std::optional<QString> m_lookup;
    QList<SpeciesRow> m_rows;
    SpeciesRow m_row; // the row in the edits; key null for a new row
    int m_shown = -1; // the list row the edits belong to
    QListWidget* m_species;
    QListWidget* m_morphs;
    QLineEdit* m_commonName;
    QLineEdit* m_speciesName;
    QLineEdit* m_incubation;
    QLineEdit* m_nextClutch;
    QLineEdit* m_prefix;
    QLineEdit* m_hatchling;
    QLineEdit* m_morphEdit;
};

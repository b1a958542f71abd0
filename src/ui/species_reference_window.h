#pragma once

#include <QDialog>

class Database;
class Prompter;
class QLineEdit;
class QTableWidget;

/**
 * "Species and Common Name Reference": the species list searched by the first letters of a common name; a
 * double-click hands the row's species and common name to the animal record.
 */
class SpeciesReferenceWindow : public QDialog
{
    Q_OBJECT
public:
    SpeciesReferenceWindow(Database& db, Prompter& prompter, QWidget* parent = nullptr);

Q_SIGNALS:
    /** Emitted when a row is double-clicked (the window then closes). */
    void speciesChosen(const QString& commonName, const QString& species);

private:
    void showRows();

    Database& m_db;
    Prompter& m_prompter;
    QLineEdit* m_search;
    QTableWidget* m_grid;
};

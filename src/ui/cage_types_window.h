#pragma once

#include "cage_types.h"

#include <QDialog>

class Prompter;
class QLineEdit;
class QListWidget;

/** "Cage Types": the list of `Data/cages.ini` with Add, Remove and Close; closing saves the list. */
class CageTypesWindow : public QDialog
{
    Q_OBJECT
public:
    CageTypesWindow(SettingsFiles files, Prompter& prompter, QWidget* parent = nullptr);

protected:
    void done(int result) override;

private:
    void showItems();
    void onAdd();
    void onRemove();

    CageTypes m_types;
    Prompter& m_prompter;
    QListWidget* m_list;
    QLineEdit* m_edit;
    bool m_saved = false;
};

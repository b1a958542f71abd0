#pragma once

#include "rack_find.h"
#include "rack_placement.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class Workspace;
class Prompter;

/**
 * "RackFind": the animal picker that puts an animal into the tub right-clicked in the rack window, by a
 * double-click on its row or by scanning its code. It lives for the whole run and stays on top.
 */
class RackFindWindow : public QWidget
{
    Q_OBJECT

public:
    RackFindWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /** Shows the picker for the tub: fills the species list, builds the list and puts the focus in the scan box. */
    void showFor(const QString& rackId, int tubId);
    QString rackId() const { return m_rackId; }
    int tubId() const { return m_tubId; }

signals:
    /** Emitted when a placement was tried (placed or refused); the picker is hidden by then. */
    void placementFinished();

private:
    void rebuild();
    void onSpeciesChosen(int index);
    void onScanEdited(const QString& text);
    void place(const QString& animalId);

    Workspace& m_ws;
    RackFind m_find;
    RackPlacement m_placement;
    QString m_rackId;
    int m_tubId = 0;
    QLineEdit* m_scan = nullptr;
    QRadioButton* m_byId = nullptr;
    QRadioButton* m_byName = nullptr;
    QCheckBox* m_filterSpecies = nullptr;
    QComboBox* m_species = nullptr;
    QTableWidget* m_list = nullptr;
};

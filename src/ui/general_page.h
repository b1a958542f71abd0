#pragma once

#include "species_choices.h"

#include <QList>
#include <QWidget>

class AnimalPhotos;
class AnimalRecord;
class DateField;
class MorphCombo;
class PictureView;
class Prompter;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class RecordBinder;
class Workspace;

/** The General tab: every field of the animal record a keeper fills, its code under "BarCode" and its first picture. */
class GeneralPage : public QWidget
{
    Q_OBJECT
public:
    GeneralPage(Workspace& ws, AnimalRecord& record, AnimalPhotos& photos, Prompter& prompter,
                QWidget* parent = nullptr);

    /** Shows the current record: its fields, its code and its first picture, and follows its state. */
    void showRecord();
    /** Shows the first picture again (after the pictures changed). */
    void showPicture();
    /** Makes the fields, pickers and the ID field follow the record state. */
    void followState();
    /** Passes every edit not yet taken to the record (before a command runs). */
    bool commitPending();
    /** Hides or shows the four price fields with their labels. */
    void setFinancialHidden(bool hidden);
    /** Re-reads the species and morph lists. */
    void reloadLists();

    /** Lays the groups out for a portrait screen (two columns) or a landscape one (three). */
    void setPortrait(bool portrait);

    void focusId();
    void focusName();

Q_SIGNALS:
    /** Emitted when the keeper clicks the picture. */
    void pictureClicked();
    /** Emitted by "Look Up Species" beside the species: the species and common name reference. */
    void speciesLookupRequested();
    /** Emitted by "Look Up Species" beside the morph: the species list in morph look-up mode. */
    void morphLookupRequested();
    /** Emitted when the record moved or changed its state from here (a typed ID was settled or refused). */
    void recordChanged();
    /** Emitted after the Rack and Bin Number lists placed the animal: the focus goes on to "Rack Ops.". */
    void placedInRack();

private:
    QWidget* buildIdentity();
    QWidget* buildDates();
    QWidget* buildPicture();
    QWidget* buildHousing();
    QWidget* buildPrices();
    QWidget* buildMicrochip();
    QWidget* buildNotes();
    QLineEdit* lineEdit(const QString& name);
    DateField* dateField(const QString& name, bool master2, const QString& field);
    void onIdEntered();
    void onSpeciesPicked(bool byCommonName, int index);
    void onRackPicked();
    void onBinPicked();

    Workspace& m_ws;
    AnimalRecord& m_record;
    AnimalPhotos& m_photos;
    Prompter& m_prompter;
    RecordBinder* m_binder;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_groups;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_rackList = nullptr;
    QComboBox* m_binList = nullptr;
    QComboBox* m_commonName = nullptr;
    QComboBox* m_species = nullptr;
    MorphCombo* m_morph = nullptr;
    QList<DateField*> m_dates;
    QGroupBox* m_prices = nullptr;
    QList<QWidget*> m_financial;
    QLabel* m_code = nullptr;
    PictureView* m_picture = nullptr;
    QList<SpeciesChoices::Choice> m_choices;
};

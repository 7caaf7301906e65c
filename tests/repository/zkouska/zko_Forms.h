#pragma once

#include "repository/forms/rps_ConfigForm.h"
#include "repository/forms/rps_DataModule.h"
#include "repository/forms/rps_DialogForm.h"
#include "repository/forms/rps_Frame.h"
#include "repository/forms/rps_MenuForm.h"
#include "repository/forms/rps_PropertiesForm.h"

class QLineEdit;

// The windows of the test module "zkouska": one of every kind the class creator makes.

// A list window with a tool bar of its own.
class TZkoGridZaznamy : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoGridZaznamy(QObject* owner, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);

    QAction* actNovy;
    QAction* actSmazat;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
};

// A dialog that gives back the chosen ID under "ID".
class TZkoDlgVyber : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoDlgVyber(QObject* owner, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
};

// A properties dialog of one page, or two when its parameter "DVE_STRANKY" says so.
class TZkoVlastnosti : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoVlastnosti(QObject* owner, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

// The configuration of a list window: one section with two pages; the page "Sloupce" edits the
// key "Zkouska.Sloupce".
class TZkoConfig : public TrpsConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoConfig(QObject* owner, const TVarList* parameters = nullptr,
                                    const TVarList* internalParameters = nullptr);

    QLineEdit* edSloupce;

protected:
    void LoadConfiguration() override;
    void SaveConfiguration() override;
};

// A report parameter frame that keeps the key "Hodnota".
class TZkoFraParametry : public TrpsFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoFraParametry(QWidget* parent, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);

    QLineEdit* edHodnota;

    void LoadFrameSettings() override;
    void SaveFrameSettings() override;
};

class TZkoDataModule : public TrpsDataModule
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoDataModule(QObject* owner, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};

// Registered, but nothing the class creator makes.
class TZkoNeniOkno : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZkoNeniOkno(QObject* parent = nullptr) : QObject(parent) {}
};

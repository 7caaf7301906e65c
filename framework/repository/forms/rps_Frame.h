#pragma once

#include "appframe/ui/ac_Frame.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TacTransaction;
class TacUserSettings;
class TrpsClassCreator;
class TrpsSettingsStore;

namespace kis::ui {
class Grid;
}

// The base of the frames windows embed (report parameters, administration pages, module
// frames): a class creator that follows the form the frame stands on, and the user's settings of
// the domain "Frames." + class name, + "." + the report name when the internal parameter
// "ReportName" gives one. Descendants keep their keys in LoadFrameSettings and SaveFrameSettings;
// the settings are written when the frame's window closes.
class TrpsFrame : public TacFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsFrame(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                   const TVarList* internalParameters = nullptr);
    ~TrpsFrame() override;

    // The construction steps that depend on the class: settings, LoadFrameSettings, calendars.
    // The class creator runs it; CreateComponent too.
    void AfterConstruction();
    // Writes the frame's settings now (SaveFrameSettings, then the store); later closes of its
    // window write nothing more.
    void BeforeDestruction();

    TrpsClassCreator& ClassCreator() const { return *m_classCreator; }
    TacTransaction* UserSettingsTransaction() const;
    TacUserSettings* UserSettings() const;

    // The creator opens windows for the form the frame stands on, owned by it.
    virtual void UpdateClassCreatorParameters();
    virtual void LoadFrameSettings() {}
    virtual void SaveFrameSettings() {}
    // Runs once construction, the settings included, has finished (a frame opens its lookups).
    virtual void AfterCreate() {}

    // Date fields of the control and below it open a calendar.
    static void AssignDateEditGlyph(QWidget* control);
    // "(" + text + ")"; empty for an empty text when emptyIfEmpty is set.
    static QString BracketStr(const QString& text, bool emptyIfEmpty);

    // Grid selections as bracketed ID lists, the form the whole system passes them in.
    // Selects exactly the rows whose "ID" the list "(5,7)" names, the last found focused; a list
    // that is not one (no brackets, ")" not last, nothing inside) changes nothing.
    static void SelectRecordsInGrid(const QString& list, kis::ui::Grid* view);
    // The distinct record keys ("ID") of the grid in the order shown: of the selected rows (a
    // selected group row gives every record of its group), or of all rows.
    static void FillRecordsToList(const kis::ui::Grid* view, QStringList* list, bool selectedOnly);
    // Those keys joined by ","; empty when the grid cannot give them (the error is shown).
    static QString GetRecordsAsCommaText(const kis::ui::Grid* view, bool selectedOnly);

protected:
    bool event(QEvent* event) override;

private:
    QString SettingsDomain();
    void WatchFormClosing();
    void WriteSettings();

    std::unique_ptr<TrpsClassCreator> m_classCreator;
    std::unique_ptr<TrpsSettingsStore> m_settings;
    QPointer<QObject> m_watchedForm;
    bool m_constructed = false;
    bool m_written = false;
};

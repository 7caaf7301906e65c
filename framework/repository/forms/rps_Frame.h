#pragma once

#include "appframe/ac_Frame.h"

#include <QPointer>

#include <memory>

class TacTransaction;
class TacUserSettings;
class TrpsClassCreator;
class TrpsSettingsStore;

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

// What the data-import wizard keeps and decides without a window: the device type and data
// port the user picked, the page order, the finish page's HTML, and the commands that Finish
// hands the worker (closing a connection on the same port only after the user agreed).
// GUI thread.
#ifndef ORV_LOGGING_CORE_DATA_IMPORT_CHOICES_H
#define ORV_LOGGING_CORE_DATA_IMPORT_CHOICES_H

#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

enum : int {
    kDataImportWizardId = 10401,
    kDataImportTypeChoiceId = 10403,
    kDataImportPortChoiceId = 10405,
};

// The one known device: 1; anything else: 0.
enum : int { kDataImportNoDevice = 0, kDataImportDataLogger = 1 };

// "RAVKO Dexmo Data Logger", translated.
wxString DataLoggerDeviceName();

class DataImportChoices {
public:
    DataImportChoices();

    int GetDeviceType() const { return deviceType_; }
    const wxString& GetDeviceName() const { return deviceName_; }
    const wxString& GetDataPort() const { return dataPort_; }

    // The type choice's text, compared exactly with the data logger's name.
    void ChooseDeviceType(const wxString& text);
    // A port choice's display text; the port's key ("None" for a text that names no port).
    void ChooseDataPort(const wxString& displayText);
    // The port choice's entries (the ports the enumeration offers); the first is the data port
    // until the user picks another.
    wxArrayString PortEntries();

    // The data port page and the finish page follow only for the data logger.
    bool HasFollowingPages() const { return deviceType_ == kDataImportDataLogger; }

    wxString FinishPageHtml() const;

    // After Finish: nothing for an unknown device. While connected on the data port (or with
    // auxiliary input 1 on it, the letters' case ignored) confirmDisconnect is asked: false
    // posts nothing, true posts the close-connection command. Then the data-import command.
    void Finish(const std::function<bool()>& confirmDisconnect) const;

private:
    int deviceType_ = kDataImportDataLogger;
    wxString deviceName_;
    wxString dataPort_;
};

#endif

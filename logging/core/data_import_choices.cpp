/*
 * Keeps the wizard's device and port choices, writes the closing page from them and finally turns
 * them into worker commands. The choices are made first, by the Choose methods or by PortEntries
 * picking a default; FinishPageHtml and Finish only read them.
 */
#include "logging/core/data_import_choices.h"

#include <wx/intl.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"

namespace {

const char kDeviceTypeText[] = "RAVKO";

// Serial ports only: no None and no AUTO entries.
wxString PortKeyOf(const wxString& displayText) {
    return InterfacePortKey(displayText, false, false, true);
}

}  // namespace

wxString DataLoggerDeviceName() { return wxGetTranslation("RAVKO Dexmo Data Logger"); }

DataImportChoices::DataImportChoices() : deviceName_(DataLoggerDeviceName()) {}

void DataImportChoices::ChooseDeviceType(const wxString& text) {
    // Both sides are translated texts, so the choice control must be filled from
    // DataLoggerDeviceName for the comparison to match.
    if (text != DataLoggerDeviceName()) {
        // The device name keeps its former value here; only the type says that no known device is
        // chosen.
        deviceType_ = kDataImportNoDevice;
        return;
    }
    deviceType_ = kDataImportDataLogger;
    deviceName_ = text;
}

void DataImportChoices::ChooseDataPort(const wxString& displayText) {
    dataPort_ = PortKeyOf(displayText);
}

wxArrayString DataImportChoices::PortEntries() {
    const wxArrayString entries = ListInterfacePorts(false, false, true);
    // Listing the ports also resets the choice to the first entry; an empty list leaves the
    // earlier port in place.
    if (!entries.empty()) ChooseDataPort(entries[0]);
    return entries;
}

wxString DataImportChoices::FinishPageHtml() const {
    const wxString port = InterfacePortDisplayName(dataPort_, false, false, true);
    wxString html = "<html><body>";
    html += wxGetTranslation("Ready to begin importing data.");
    html += "<br><br>";
    html += wxString::Format(wxGetTranslation("Please make sure the <b>%s</b> is connected on "
                                              "<b>%s</b>."),
                             deviceName_, port);
    html += "<br><br>";
    html += wxString::Format(wxGetTranslation("To start the data import, first click the finish "
                                              "button. Then go to the %s and initiate the data "
                                              "upload."),
                             deviceName_);
    html += "</body></html>";
    return html;
}

void DataImportChoices::Finish(const std::function<bool()>& confirmDisconnect) const {
    if (deviceType_ != kDataImportDataLogger) return;
    if (IsObdiiConnected()) {
        // Letter case is ignored, so "COM3" and "com3" count as one port. A connection on another
        // port is left open and no question is asked.
        const bool samePort =
            dataPort_.CmpNoCase(wxString::FromUTF8(GetConnectedPortName().c_str())) == 0 ||
            dataPort_.CmpNoCase(wxString::FromUTF8(GetAuxInputPort().c_str())) == 0;
        if (samePort) {
            if (!confirmDisconnect()) return;
            // Posted ahead of the import command, which wants the same port.
            PostObdiiCommand(CloseConnectionCommandEvent());
        }
    }
    // The fixed type text is sent, not the translated device name, so the command does not depend
    // on the language.
    PostObdiiCommand(DataImportCommandEvent(kDeviceTypeText, dataPort_));
}

#pragma once

#include <memory>

class Messages;
class Printing;
class TfMain;
class TfOpcje;
class TfUmowa;
class TfZmienne;
struct AppContext;

// The windows of a running desk, made once the database is open.
struct DeskWindows {
    DeskWindows();
    ~DeskWindows();

    // Makes the windows on the context (which gets its printing here), wires them and fills the
    // desk, laid out so that showing it afterwards is only painting.
    void build(AppContext &ctx, Messages &messages);
    // The settings window, made on the first call.
    TfOpcje &settingsWindow(AppContext &ctx);

    std::unique_ptr<TfMain> main;
    std::unique_ptr<Printing> printing;
    std::unique_ptr<TfZmienne> variables;
    std::unique_ptr<TfUmowa> workEditor; // never shown; keeps the last filled document
    std::unique_ptr<TfOpcje> settings;   // none until it is first opened
};

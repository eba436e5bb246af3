#pragma once

#include <QString>
#include <functional>

struct AppContext;
class QWidget;

namespace backup {

// "Przywróć dane z kopii bezpieczeństwa...": asks for an archive (the file dialog unless a chooser
// is given), refuses a damaged one, asks for confirmation naming its date and restores. True when
// the office's data was replaced.
bool restoreWithQuestions(AppContext &ctx, QWidget *parent, const std::function<QString()> &chooseArchive = {});

} // namespace backup

// Qt's own translations for the interface language.
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {
// The file name stem of Qt's translations of its widgets and dialogs.
constexpr const char* kQtBaseCatalogue = "qtbase_";

std::unique_ptr<QTranslator>& CurrentQtTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

std::string QtLocaleForLanguageIndex(int index) {
    // In the order of the language files: simplified and traditional Chinese,
    // English, Thai, Vietnamese, Korean, the CO file, Polish, Russian.
    static const char* const kLocales[] = {"zh_CN", "zh_TW", "en", "th", "vi", "ko", "en", "pl", "ru"};
    if (index < 0 || index >= int(std::size(kLocales))) return "en";
    return kLocales[index];
}

bool InstallQtTranslations(const std::string& locale) {
    std::unique_ptr<QTranslator>& current = CurrentQtTranslator();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (locale == "en") return true;  // Qt's own texts are English
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QString::fromLatin1(kQtBaseCatalogue) + QString::fromStdString(locale), folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

/*
 * Reads the files built into the program's Qt resources, and registers those resources on first
 * use.
 */
#include "ui/main/shipped_patches.h"

#include <QFile>
#include <QImageReader>

// The resources of a static library register only when something calls this.
static void RegisterMainResources() {
    Q_INIT_RESOURCE(main_resources);
}

namespace elq::ui {

namespace {

void RegisterOnce() {
    // A function-local static runs its initialiser only once, so only the first call registers the
    // resources.
    static const bool registered = (RegisterMainResources(), true);
    (void)registered;
}

}  // namespace

std::string ShippedPatchesText() {
    RegisterOnce();
    QFile file(":/elqworks/patches.ini");
    // A resource that cannot be opened gives an empty text.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QIcon ShippedWindowIcon() {
    RegisterOnce();
    if (!QImageReader::supportedImageFormats().contains("svg")) return {};
    return QIcon(QStringLiteral(":/elqworks/elqworks.svg"));
}

}  // namespace elq::ui

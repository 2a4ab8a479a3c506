#include "app/UMain.h"
#include "widgets/UApplication.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    TWindows windows;
    formMainAr->show();
    return application.Run();
}

#pragma once

#include "workspaces/UWorkspaceFrame.h"

// The Arabic workspace: the mirror image of the English one, right to left.
class TframeArabic final : public TWorkspaceFrame {
    Q_OBJECT

public:
    explicit TframeArabic(QWidget* parent = nullptr);

    void btnBrowseClick();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void btnAboutClick();
    void Button1Click();
};

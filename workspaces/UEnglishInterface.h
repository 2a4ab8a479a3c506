#pragma once

#include "workspaces/UWorkspaceFrame.h"

// The English workspace: left to right, English captions.
class TframeEnglish final : public TWorkspaceFrame {
    Q_OBJECT

public:
    explicit TframeEnglish(QWidget* parent = nullptr);

    void Button2Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button1Click();
    void btnCloseClick();
};

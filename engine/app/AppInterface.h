// The running application as the engine sees it: its description and its operations.
#pragma once

struct InputData;

class AppInterface
{
public:
    AppInterface();
    virtual ~AppInterface() = default;

    virtual void UpcallInitForApp();              // base: requests a game start with no context
    virtual void UpcallDisposeForApp() {}
    virtual void UpcallInitForGame() {}
    virtual void UpcallDisposeForGame() {}
    virtual void UpcallPreUpdate() {}             // each step, before the game clock advances
    virtual void UpcallUpdate(int stepMs) { (void)stepMs; }
    virtual void UpcallReserved1() {}
    virtual bool UpcallHandleInput(InputData* pInput) { (void)pInput; return false; }   // true: consumed
    virtual void UpcallRender() {}
    virtual void UpcallDrawSprites() {}
    virtual bool UpcallIsEditMode() { return false; }
    virtual void UpcallPostGameInitialize(int argument) { (void)argument; }
    virtual void UpcallReserved2() {}

    // Texts are borrowed: the application keeps them alive.
    const char* mPackFile;    // a regular file of this name in the working folder turns compiling mode off
    const char* mAppName;     // names the save folder
    const char* mTitle;       // UTF-8 window caption
    const char* mVersion;
    int mWidth;               // virtual screen, pixels
    int mHeight;
    bool mDepthBuffer;
    bool mFullScreen;
    bool mSingleBigStep;      // a frame's owed steps run as one step of their summed length
    bool mVSync;
};

// The current application; never null between AppInitialize and AppShutdown.
extern AppInterface* gAppInterface;

void AppSetInterface(AppInterface* pApp);   // null: no application
void AppUseDefaultInterface();              // the base-class object when none is set

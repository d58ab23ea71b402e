// The first scene: start or continue the adventure, credits, and the developer buttons. It
// changes scenes only by writing the game application's requested mode.
#pragma once

struct InputData;

struct TitleScreen
{
    TitleScreen();
    ~TitleScreen();

    void Init();
    void Update();
    void Draw();
    bool HandleInput(const InputData& event);
};

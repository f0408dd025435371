#pragma once

class windowType {
public:
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 500;
    // The middle column: where things start centred and which side is which.
    static constexpr int centreX = WIDTH / 2;

    void SetWindow();
};

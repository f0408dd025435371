#pragma once

class windowType {
public:
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 500;

    void SetWindow();
};

#pragma once

class CTQVarParser;

// The application's variable parser; null without an application.
CTQVarParser* AppVarParser();

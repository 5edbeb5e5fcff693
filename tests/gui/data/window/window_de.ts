<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>orvanth::gui::OrvanthWindow</name>
    <message><source>Layers</source><translation>Ebenen</translation></message>
    <message><source>Main Toolbar</source><translation>Hauptleiste</translation></message>
    <message><source>Add</source><translation>Hinzufügen</translation></message>
    <message><source>&amp;Undo %1</source><translation>&amp;Rückgängig %1</translation></message>
    <message><source>&amp;File</source><translation>&amp;Datei</translation></message>
    <message><source>Home</source><translation>Pos1</translation></message>
</context>
<context>
    <name>orvanth::gui::WindowMessageWidget</name>
    <message><source>Ignore</source><translation>Ignorieren</translation></message>
</context>
</TS>

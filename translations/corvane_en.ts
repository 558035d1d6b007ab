<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>LoaderInstaller</name>
    <message numerus="yes">
        <location filename="../src/core/LoaderInstaller.cpp" line="+155"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 of %n file - %2 of %3</numerusform>
            <numerusform>%1 of %n files - %2 of %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 of %n file - %2</numerusform>
            <numerusform>%1 of %n files - %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+819"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>Could not download &quot;%1&quot; after %n try: %2.</numerusform>
            <numerusform>Could not download &quot;%1&quot; after %n tries: %2.</numerusform>
        </translation>
    </message>
</context>
</TS>

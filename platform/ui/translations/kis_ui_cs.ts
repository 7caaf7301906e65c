<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>ColumnChooser</name>
    <message>
        <source>Field Chooser</source>
        <translation>Výběr sloupců</translation>
    </message>
    <message>
        <source>Columns shown in the grid:</source>
        <translation>Sloupce zobrazené v tabulce:</translation>
    </message>
</context>
<context>
    <name>CustomFilterDialog</name>
    <message>
        <source>Custom Filter</source>
        <translation>Uživatelský filtr</translation>
    </message>
    <message>
        <source>Show rows where:</source>
        <translation>Zobraz řádky, kde:</translation>
    </message>
    <message>
        <source>&amp;And</source>
        <translation>&amp;A</translation>
    </message>
    <message>
        <source>&amp;Or</source>
        <translation>&amp;Nebo</translation>
    </message>
    <message>
        <source>Use _ to represent any single character
Use % to represent any series of characters</source>
        <translation>Použijte _ pro jeden libovolný znak
Použijte % pro libovolnou řadu znaků</translation>
    </message>
</context>
<context>
    <name>FilterBuilderDialog</name>
    <message>
        <source>Filter Builder</source>
        <translation>Vytváření filtrů</translation>
    </message>
    <message>
        <source>Add &amp;Condition</source>
        <translation>Přidat &amp;podmínku</translation>
    </message>
    <message>
        <source>Add &amp;Group</source>
        <translation>Přidat &amp;skupinu</translation>
    </message>
    <message>
        <source>&amp;Remove Row</source>
        <translation>&amp;Odebrat řádek</translation>
    </message>
    <message>
        <source>Clear &amp;All</source>
        <translation>&amp;Vymazat vše</translation>
    </message>
</context>
<context>
    <name>GridTexts</name>
    <message>
        <source>equals</source>
        <translation>je rovno</translation>
    </message>
    <message>
        <source>does not equal</source>
        <translation>není rovno</translation>
    </message>
    <message>
        <source>is less than</source>
        <translation>je menší než</translation>
    </message>
    <message>
        <source>is less than or equal to</source>
        <translation>je menší nebo rovno</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>je větší než</translation>
    </message>
    <message>
        <source>is greater than or equal to</source>
        <translation>je větší nebo rovno</translation>
    </message>
    <message>
        <source>like</source>
        <translation>je jako</translation>
    </message>
    <message>
        <source>not like</source>
        <translation>není jako</translation>
    </message>
    <message>
        <source>between</source>
        <translation>je mezi hodnotami</translation>
    </message>
    <message>
        <source>not between</source>
        <translation>není mezi hodnotami</translation>
    </message>
    <message>
        <source>in</source>
        <translation>je v množině</translation>
    </message>
    <message>
        <source>not in</source>
        <translation>není v množině</translation>
    </message>
    <message>
        <source>is yesterday</source>
        <translation>je včerejší</translation>
    </message>
    <message>
        <source>is today</source>
        <translation>je dnešní</translation>
    </message>
    <message>
        <source>is tomorrow</source>
        <translation>je zítřejší</translation>
    </message>
    <message>
        <source>is last 7 days</source>
        <translation>je v předcházejících 7 dnech</translation>
    </message>
    <message>
        <source>is last week</source>
        <translation>je v minulém týdnu</translation>
    </message>
    <message>
        <source>is last 14 days</source>
        <translation>je v předcházejících 14 dnech</translation>
    </message>
    <message>
        <source>is last two weeks</source>
        <translation>je v minulých dvou týdnech</translation>
    </message>
    <message>
        <source>is last 30 days</source>
        <translation>je v předcházejících 30 dnech</translation>
    </message>
    <message>
        <source>is last month</source>
        <translation>je v minulém měsíci</translation>
    </message>
    <message>
        <source>is last year</source>
        <translation>je v minulém roce</translation>
    </message>
    <message>
        <source>is past</source>
        <translation>je v minulosti</translation>
    </message>
    <message>
        <source>is this week</source>
        <translation>je v tomto týdnu</translation>
    </message>
    <message>
        <source>is this month</source>
        <translation>je v tomto měsíci</translation>
    </message>
    <message>
        <source>is this year</source>
        <translation>je v tomto roce</translation>
    </message>
    <message>
        <source>is next 7 days</source>
        <translation>je v následujících 7 dnech</translation>
    </message>
    <message>
        <source>is next week</source>
        <translation>je v příštím týdnu</translation>
    </message>
    <message>
        <source>is next 14 days</source>
        <translation>je v následujících 14 dnech</translation>
    </message>
    <message>
        <source>is next two weeks</source>
        <translation>je v příštích dvou týdnech</translation>
    </message>
    <message>
        <source>is next 30 days</source>
        <translation>je v následujících 30 dnech</translation>
    </message>
    <message>
        <source>is next month</source>
        <translation>je v příštím měsíci</translation>
    </message>
    <message>
        <source>is next year</source>
        <translation>je v příštím roce</translation>
    </message>
    <message>
        <source>is future</source>
        <translation>je v budoucnosti</translation>
    </message>
    <message>
        <source>is blank</source>
        <translation>je prázdné</translation>
    </message>
    <message>
        <source>is not blank</source>
        <translation>není prázdné</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>začíná</translation>
    </message>
    <message>
        <source>does not begin with</source>
        <translation>nezačíná</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>končí</translation>
    </message>
    <message>
        <source>does not end with</source>
        <translation>nekončí</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>obsahuje</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>neobsahuje</translation>
    </message>
    <message>
        <source>AND</source>
        <translation>a</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>nebo</translation>
    </message>
    <message>
        <source>NOT AND</source>
        <translation>a zároveň ne</translation>
    </message>
    <message>
        <source>NOT OR</source>
        <translation>nebo zároveň ne</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Žádná</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Suma</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Počet</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Průměr</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ano</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Ne</translation>
    </message>
    <message>
        <source>&lt;No data to display&gt;</source>
        <translation>&lt;Nejsou data k zobrazení&gt;</translation>
    </message>
    <message>
        <source>Click here to define a filter</source>
        <translation>Klikněte zde pro definici filtru</translation>
    </message>
    <message>
        <source>&lt;Filter is Empty&gt;</source>
        <translation>&lt;Filtr je prázdný&gt;</translation>
    </message>
    <message>
        <source>Drag a column header here to group by that column</source>
        <translation>Přetáhněte sem záhlaví sloupce pro seskupení podle tohoto sloupce</translation>
    </message>
    <message>
        <source>Customize...</source>
        <translation>Upravit...</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Zrušit filtr</translation>
    </message>
    <message>
        <source>and</source>
        <translation>a</translation>
    </message>
    <message>
        <source>or</source>
        <translation>nebo</translation>
    </message>
    <message>
        <source>not</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>(All)</source>
        <translation>(Vše)</translation>
    </message>
    <message>
        <source>(Custom...)</source>
        <translation>(Vlastní...)</translation>
    </message>
    <message>
        <source>(Blanks)</source>
        <translation>(Prázdné)</translation>
    </message>
    <message>
        <source>(NonBlanks)</source>
        <translation>(Neprázdné)</translation>
    </message>
    <message>
        <source>&lt;empty&gt;</source>
        <translation>&lt;prázdné&gt;</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Seřadit vzestupně</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Seřadit sestupně</translation>
    </message>
    <message>
        <source>Clear Sorting</source>
        <translation>Zrušit třídění</translation>
    </message>
    <message>
        <source>Group By This Field</source>
        <translation>Seskupit dle tohoto pole</translation>
    </message>
    <message>
        <source>Remove from Grouping</source>
        <translation>Odebrat ze seskupení</translation>
    </message>
    <message>
        <source>Group By Box</source>
        <translation>Seskupovací panel</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Zarovnání</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Vlevo</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Vpravo</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Na střed</translation>
    </message>
    <message>
        <source>Remove This Column</source>
        <translation>Odebrat tento sloupec</translation>
    </message>
    <message>
        <source>Field Chooser</source>
        <translation>Výběr sloupců</translation>
    </message>
    <message>
        <source>Best Fit</source>
        <translation>Automatická vyrovnání</translation>
    </message>
    <message>
        <source>Best Fit (all columns)</source>
        <translation>Automatická vyrovnání (všechny sloupce)</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Sumarizační panel</translation>
    </message>
    <message>
        <source>Group Footers</source>
        <translation>Skupinové sumarizace</translation>
    </message>
    <message>
        <source>Filter Row</source>
        <translation>Filtrační řádek</translation>
    </message>
    <message>
        <source>Filter Builder...</source>
        <translation>Vytváření filtrů...</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>Dříve</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Minulý rok</translation>
    </message>
    <message>
        <source>Earlier this Year</source>
        <translation>Dříve v tomto roce</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>Minulý měsíc</translation>
    </message>
    <message>
        <source>Earlier this Month</source>
        <translation>Dříve v tomto měsíci</translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation>Minulý týden</translation>
    </message>
    <message>
        <source>Earlier this Week</source>
        <translation>Dříve v tomto týdnu</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Včera</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dnes</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Zítra</translation>
    </message>
    <message>
        <source>Later this Week</source>
        <translation>Později v tomto týdnu</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Příští týden</translation>
    </message>
    <message>
        <source>Beyond Next Week</source>
        <translation>Později</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Strana %1 z %2</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation> Náhled před tiskem..</translation>
    </message>
    <message>
        <source>The stored view belongs to another version of the grid.</source>
        <translation>Uložený pohled patří k jiné verzi tabulky.</translation>
    </message>
    <message>
        <source>The stored view belongs to other columns.</source>
        <translation>Uložený pohled patří k jiným sloupcům.</translation>
    </message>
    <message>
        <source>The stored view is damaged.</source>
        <translation>Uložený pohled je poškozený.</translation>
    </message>
    <message>
        <source>Cannot create the export output file %1.</source>
        <translation>Nelze vytvořit výstupní soubor pro export %1.</translation>
    </message>
</context>
</TS>

-- Velmora demonstration database.
--
-- A small hand-written classification: the ten ISCO-08 major groups, some of
-- their sub-major, minor and unit groups, and a few dozen occupations with
-- seven-character codes (ISCO-08 unit group + two-digit serial + skill-level
-- digit). The occupation codes and texts are made up for the demonstration;
-- they are not the official Arab Standard Classification of Occupations.
-- Group codes and titles follow ISCO-08, the International Labour
-- Organization's classification.
--
-- Build it with:  scripts/build-sample-db sample/kavdb.sql data/database/KAVDB
--
-- Rows are inserted in code order with ids 1..n; the cross-reference tables
-- are listed in insert order by the program, so their insert order matters too.

CREATE TABLE occupation (id INTEGER PRIMARY KEY, code TEXT NOT NULL, ar_title TEXT, en_title TEXT, fr_title TEXT,
  ar_description TEXT, en_description TEXT, fr_description TEXT, detailed_description TEXT);
CREATE TABLE A2I (id INTEGER PRIMARY KEY, int_code TEXT, ar_code TEXT, int_title TEXT, ar_title TEXT);
CREATE TABLE I2A (id INTEGER PRIMARY KEY, int_code TEXT, ar_code TEXT, int_title TEXT, ar_title TEXT);
CREATE INDEX occupation_code ON occupation(code);
-- Optional: other titles an occupation is known by, which the title coder also matches.
CREATE TABLE occupation_label (code TEXT NOT NULL, lang TEXT NOT NULL, label TEXT NOT NULL);
CREATE INDEX occupation_label_code ON occupation_label(code);
-- What the data is: the program names it by this row wherever it shows which classification is open.
create table dataset (name_en text not null, name_ar text not null, short_name_en text not null, short_name_ar text not null,
  source text not null default '', source_url text not null default '', version text not null default '',
  released text not null default '', attribution text not null default '', official integer not null default 0);
INSERT INTO dataset VALUES ('Velmora demonstration occupations', 'مهن فيلمورا التجريبية', 'Demo', 'التصنيف التجريبي',
  'The Velmora team', '', '1', '',
  'Made up for the demonstration: neither the official Arab classification nor ESCO data.', 0);

BEGIN TRANSACTION;

-- Columns: id, code, ar_title, en_title, fr_title, ar_description, en_description,
-- fr_description, detailed_description.

-- 0: armed forces ----------------------------------------------------------

INSERT INTO occupation VALUES (1, '0',
  'مهن القوات المسلحة', 'Armed forces occupations', 'Professions militaires',
  'تضم جميع الوظائف التي يشغلها أفراد القوات المسلحة النظاميون والمجندون.',
  'All jobs held by members of the armed forces, regular or conscripted.',
  'Ensemble des emplois occupés par les membres des forces armées, de carrière ou appelés.',
  'تشمل هذه المجموعة الرئيسية أفراد الجيش والقوات البحرية والجوية والخدمات العسكرية الأخرى.
ولا تشمل الموظفين المدنيين في المؤسسات الحكومية المعنية بالدفاع، ولا أفراد الشرطة غير العسكرية.
وتنقسم المجموعة بحسب الرتبة إلى الضباط وضباط الصف وأفراد الرتب الأخرى.');

INSERT INTO occupation VALUES (2, '01',
  'ضباط القوات المسلحة', 'Commissioned armed forces officers', 'Officiers des forces armées',
  'الضباط الذين يقودون الوحدات العسكرية ويخططون لعملياتها.',
  'Officers who lead military units and plan their operations.',
  'Officiers qui commandent les unités militaires et planifient leurs opérations.',
  'يحمل أفراد هذه المجموعة رتباً عسكرية من رتبة ملازم فما فوق.
ويتولون القيادة والتخطيط والإشراف على تدريب الأفراد وجاهزية الوحدات.');

INSERT INTO occupation VALUES (3, '011',
  'ضباط القوات المسلحة', 'Commissioned armed forces officers', 'Officiers des forces armées',
  'الضباط في صنوف القوات المسلحة كافة.',
  'Officers in all branches of the armed forces.',
  'Officiers de toutes les armes et de tous les services.',
  'تضم هذه المجموعة الفرعية الضباط في القوات البرية والبحرية والجوية. ولا تشمل الضباط العاملين في وظائف مدنية.');

INSERT INTO occupation VALUES (4, '0110',
  'ضباط القوات المسلحة', 'Commissioned armed forces officers', 'Officiers des forces armées',
  'ضباط يقودون الوحدات ويخططون للمهام العسكرية وينفذونها.',
  'Officers who command units and plan and carry out military tasks.',
  'Officiers qui commandent des unités, planifient et exécutent des missions militaires.',
  'تشمل هذه الوحدة ضباط القيادة والأركان في مختلف الصنوف.
ويتطلب العمل فيها إعداداً عسكرياً عالياً يعادل المستوى الجامعي في الغالب.');

INSERT INTO occupation VALUES (5, '0110014',
  'ضابط بحري', 'Naval officer', 'Officier de marine',
  'يقود وحدة بحرية أو قسماً على متن سفينة حربية.',
  'Commands a naval unit or a department aboard a warship.',
  'Commande une unité navale ou un service à bord d''un bâtiment de guerre.',
  'يخطط الضابط البحري لمهام السفينة ويوزع المسؤوليات على طاقمها.
ويشرف على الملاحة والاتصالات وصيانة المعدات، ويتابع تدريب البحارة وانضباطهم.
ويرفع التقارير إلى القيادة ويلتزم بأنظمة السلامة البحرية.');

INSERT INTO occupation VALUES (6, '02',
  'ضباط الصف في القوات المسلحة', 'Non-commissioned armed forces officers', 'Sous-officiers des forces armées',
  'ضباط الصف الذين يشرفون على الجنود وينقلون إليهم الأوامر.',
  'Non-commissioned officers who supervise soldiers and pass on orders.',
  'Sous-officiers qui encadrent les soldats et transmettent les ordres.',
  'يمثل ضباط الصف حلقة الوصل بين الضباط والجنود.
ويتولون الإشراف اليومي على الأفراد وتدريبهم وصيانة معداتهم.');

INSERT INTO occupation VALUES (7, '021',
  'ضباط الصف في القوات المسلحة', 'Non-commissioned armed forces officers', 'Sous-officiers des forces armées',
  'ضباط الصف في صنوف القوات المسلحة كافة.',
  'Non-commissioned officers in all branches of the armed forces.',
  'Sous-officiers de toutes les armes et de tous les services.',
  'تضم هذه المجموعة الفرعية رتب العريف والرقيب وما يماثلها في القوات البرية والبحرية والجوية.');

INSERT INTO occupation VALUES (8, '0210',
  'ضباط الصف في القوات المسلحة', 'Non-commissioned armed forces officers', 'Sous-officiers des forces armées',
  'يشرفون على تنفيذ الأوامر والواجبات اليومية داخل الوحدة.',
  'Oversee orders and daily duties within a unit.',
  'Veillent à l''exécution des ordres et des tâches quotidiennes de l''unité.',
  'يعمل أفراد هذه الوحدة تحت إمرة الضباط ويقودون مجموعات صغيرة من الجنود.
ويكتسبون مهاراتهم عبر التدريب العسكري والخبرة الميدانية.');

INSERT INTO occupation VALUES (9, '0210012',
  'رقيب', 'Sergeant', 'Sergent',
  'يقود فصيلاً صغيراً من الجنود ويشرف على تدريبهم.',
  'Leads a small section of soldiers and oversees their training.',
  'Dirige une petite section de soldats et encadre leur instruction.',
  'يوزع الرقيب المهام على جنود فصيله ويتحقق من تنفيذها.
ويتابع جاهزية الأسلحة والمعدات، ويحافظ على الانضباط داخل الفصيل.
ويرفع إلى الضابط المسؤول تقارير منتظمة عن حالة الأفراد.');

INSERT INTO occupation VALUES (10, '03',
  'أفراد القوات المسلحة من الرتب الأخرى', 'Armed forces occupations, other ranks', 'Autres membres des forces armées',
  'الجنود وسائر الأفراد من غير الضباط وضباط الصف.',
  'Soldiers and other personnel below non-commissioned rank.',
  'Soldats et autres militaires du rang.',
  'تضم هذه المجموعة الجنود المتطوعين والمجندين في الخدمة الإلزامية.
ويؤدون المهام القتالية والمساندة وفق الأوامر الصادرة إليهم.');

INSERT INTO occupation VALUES (11, '031',
  'أفراد القوات المسلحة من الرتب الأخرى', 'Armed forces occupations, other ranks', 'Autres membres des forces armées',
  'أفراد الرتب الأخرى في صنوف القوات المسلحة كافة.',
  'Other ranks in all branches of the armed forces.',
  'Militaires du rang de toutes les armes et de tous les services.',
  'تشمل هذه المجموعة الفرعية الجنود والبحارة والطيارين من الرتب غير القيادية.');

INSERT INTO occupation VALUES (12, '0310',
  'أفراد القوات المسلحة من الرتب الأخرى', 'Armed forces occupations, other ranks', 'Autres membres des forces armées',
  'ينفذون الواجبات العسكرية الأساسية من حراسة وتدريب ومهام ميدانية.',
  'Carry out basic military duties such as guard, drill and field tasks.',
  'Accomplissent les tâches militaires de base : garde, instruction et missions sur le terrain.',
  'يبدأ أفراد هذه الوحدة خدمتهم بتدريب أساسي، ثم يتخصص بعضهم في صنوف محددة.');

INSERT INTO occupation VALUES (13, '0310011',
  'جندي', 'Private soldier', 'Soldat du rang',
  'ينفذ المهام الميدانية والحراسة تحت إشراف قادته.',
  'Carries out field and guard duties under the direction of superiors.',
  'Exécute les missions de terrain et de garde sous l''autorité de ses chefs.',
  'يشارك الجندي في التدريبات والتمارين الميدانية بصورة منتظمة.
ويتولى أعمال الحراسة وصيانة سلاحه ومعداته الشخصية.
ويلتزم بالتعليمات العسكرية وقواعد السلامة في أثناء المهام.');

-- 1: managers ---------------------------------------------------------------

INSERT INTO occupation VALUES (14, '1',
  'المديرون', 'Managers', 'Directeurs, cadres de direction et gérants',
  'يخططون لأنشطة المؤسسات والجهات الحكومية ويوجهونها وينسقونها ويقيّمونها.',
  'Plan, direct, coordinate and evaluate the activities of enterprises and governments.',
  'Planifient, dirigent, coordonnent et évaluent les activités des entreprises et des administrations.',
  'يضع المديرون السياسات والأهداف ويخصصون الموارد اللازمة لتحقيقها.
ويتطلب معظم هذه المهن تعليماً جامعياً وخبرة عملية طويلة.
وتشمل المجموعة المشرعين وكبار المسؤولين ومديري الأعمال والخدمات.');

INSERT INTO occupation VALUES (15, '11',
  'الرؤساء التنفيذيون وكبار المسؤولين والمشرعون', 'Chief executives, senior officials and legislators',
  'Directeurs généraux, cadres supérieurs et membres de l''exécutif et des corps législatifs',
  'يحددون السياسات العامة للدولة أو للمؤسسات الكبرى ويشرفون على تنفيذها.',
  'Set the overall policies of governments or large organisations and oversee their implementation.',
  'Définissent les politiques générales des États ou des grandes organisations et en suivent l''application.',
  'يعمل أفراد هذه المجموعة على أعلى مستويات اتخاذ القرار.
ويمثلون جهاتهم أمام الشركاء والجمهور.');

INSERT INTO occupation VALUES (16, '112',
  'المديرون العامون والرؤساء التنفيذيون', 'Managing directors and chief executives',
  'Directeurs généraux d''entreprise',
  'يقودون الشركات والمؤسسات بتوجيه من مجالس الإدارة.',
  'Lead companies and organisations within guidelines set by a board.',
  'Dirigent les entreprises et les organisations selon les orientations d''un conseil d''administration.',
  'يرسم المديرون العامون استراتيجية المؤسسة ويتابعون أداءها المالي والتشغيلي.');

INSERT INTO occupation VALUES (17, '1120',
  'المديرون العامون والرؤساء التنفيذيون', 'Managing directors and chief executives',
  'Directeurs généraux d''entreprise',
  'يخططون لأنشطة المؤسسة ككل ويوجهونها وينسقونها.',
  'Plan, direct and coordinate the activities of an organisation as a whole.',
  'Planifient, dirigent et coordonnent l''ensemble des activités d''une organisation.',
  'يرفع أفراد هذه الوحدة تقاريرهم إلى مجلس الإدارة أو الجهة المالكة.
ويعينون كبار الموظفين ويعتمدون الموازنات والخطط السنوية.');

INSERT INTO occupation VALUES (18, '1120014',
  'الرئيس التنفيذي', 'Chief executive officer', 'Président-directeur général / Présidente-directrice générale',
  'يقود الشركة ويتحمل المسؤولية الأولى عن نتائجها أمام مجلس الإدارة.',
  'Leads a company and answers to the board for its results.',
  'Dirige l''entreprise et répond de ses résultats devant le conseil d''administration.',
  'يضع الرئيس التنفيذي رؤية الشركة وأهدافها بعيدة المدى بالتشاور مع مجلس الإدارة.
ويختار فريق الإدارة العليا ويتابع أداءه، ويعتمد الموازنة والخطط الاستثمارية.
ويمثل الشركة أمام المساهمين والجهات الرقابية ووسائل الإعلام.');

INSERT INTO occupation VALUES (19, '13',
  'مديرو الإنتاج والخدمات المتخصصة', 'Production and specialised services managers',
  'Directeurs et cadres de direction, production et services spécialisés',
  'يديرون إنتاج السلع وتقديم الخدمات المهنية والتقنية المتخصصة.',
  'Manage the production of goods and the delivery of specialised professional and technical services.',
  'Dirigent la production de biens et la prestation de services professionnels et techniques spécialisés.',
  'تشمل هذه المجموعة مديري الإنتاج والتعدين والتشييد وتقنية المعلومات والخدمات المهنية.
ويعمل أغلبهم في مؤسسات متوسطة أو كبيرة الحجم.');

INSERT INTO occupation VALUES (20, '134',
  'مديرو الخدمات المهنية', 'Professional services managers', 'Cadres de direction, services spécialisés',
  'يديرون خدمات رعاية الأطفال والصحة والتعليم والرعاية الاجتماعية وغيرها.',
  'Manage child care, health, education, welfare and other professional services.',
  'Dirigent les services de la petite enfance, de santé, d''enseignement, d''aide sociale et autres.',
  'يجمع أفراد هذه المجموعة بين المعرفة المهنية في مجالهم ومهارات الإدارة والتخطيط.');

INSERT INTO occupation VALUES (21, '1341',
  'مديرو خدمات رعاية الأطفال', 'Child care services managers', 'Cadres de direction, services de la petite enfance',
  'يديرون دور الحضانة ومراكز رعاية الأطفال قبل سن المدرسة وبعد الدوام المدرسي.',
  'Manage nurseries and centres that look after children before school age and out of school hours.',
  'Dirigent les crèches et les structures d''accueil des enfants avant l''âge scolaire ou hors temps scolaire.',
  'يتولى أفراد هذه الوحدة تنظيم برامج الرعاية والتعلم المبكر.
ويحرصون على سلامة الأطفال والتزام المنشأة بالأنظمة الصحية.');

INSERT INTO occupation VALUES (22, '1341014',
  'مدير دار حضانة الأطفال', 'Children''s nursery manager', 'Directeur / Directrice de crèche',
  'يدير دار حضانة ويشرف على فريق المربيات وبرامج الرعاية اليومية.',
  'Runs a children''s nursery and leads the staff who care for the children.',
  'Dirige une crèche et encadre l''équipe qui s''occupe des enfants.',
  'يضع مدير دار الحضانة البرنامج اليومي للأطفال بحسب أعمارهم واحتياجاتهم.
ويعين العاملين ويدربهم، ويتابع نظافة المكان وسلامته.
ويتواصل مع أولياء الأمور بانتظام، ويدير موازنة الدار وسجلاتها.');

INSERT INTO occupation VALUES (23, '1342',
  'مديرو الخدمات الصحية', 'Health services managers', 'Cadres de direction, services de santé',
  'يخططون لخدمات المستشفيات والمراكز الصحية وينسقونها ويقيّمونها.',
  'Plan, coordinate and evaluate the services of hospitals and health centres.',
  'Planifient, coordonnent et évaluent les services des hôpitaux et des centres de santé.',
  'يعمل أفراد هذه الوحدة في المستشفيات والمراكز الصحية والهيئات الصحية العامة.
ويتابعون جودة الخدمة والموارد البشرية والمالية.');

INSERT INTO occupation VALUES (24, '1342014',
  'مدير مستشفى', 'Hospital director', 'Directeur / Directrice d''hôpital',
  'يدير المستشفى ويضمن جودة الخدمات الطبية وكفاءة استخدام الموارد.',
  'Runs a hospital, ensuring good medical care and efficient use of resources.',
  'Dirige un hôpital en veillant à la qualité des soins et à la bonne utilisation des ressources.',
  'يضع مدير المستشفى الخطط التشغيلية بالتعاون مع رؤساء الأقسام الطبية والتمريضية.
ويتابع مؤشرات الجودة وسلامة المرضى، ويشرف على الشؤون المالية والإدارية.
ويمثل المستشفى أمام وزارة الصحة والجهات الممولة.');

-- 2: professionals; "22" (health) is the deepest and widest branch ----------

INSERT INTO occupation VALUES (25, '2',
  'الاختصاصيون', 'Professionals', 'Professions intellectuelles et scientifiques',
  'يطبقون المعارف العلمية والنظرية ويطورونها وينقلونها إلى غيرهم.',
  'Apply, extend and pass on scientific and theoretical knowledge.',
  'Appliquent, enrichissent et transmettent des connaissances scientifiques et théoriques.',
  'تتطلب مهن هذه المجموعة في الغالب شهادة جامعية أو ما يعادلها.
وتشمل العلوم والهندسة والصحة والتعليم والأعمال وتقنية المعلومات والقانون والثقافة.');

INSERT INTO occupation VALUES (26, '21',
  'اختصاصيو العلوم والهندسة', 'Science and engineering professionals', 'Spécialistes des sciences techniques',
  'يجرون البحوث ويطبقون المعارف العلمية والهندسية.',
  'Carry out research and apply scientific and engineering knowledge.',
  'Mènent des recherches et appliquent des connaissances scientifiques et techniques.',
  'يعمل أفراد هذه المجموعة في المختبرات ومكاتب التصميم ومواقع المشاريع.
ويستعينون بالنماذج والحسابات والبرمجيات المتخصصة.');

INSERT INTO occupation VALUES (27, '214',
  'اختصاصيو الهندسة (باستثناء الهندسة الكهربائية والإلكترونية)',
  'Engineering professionals (excluding electrotechnology)',
  'Spécialistes, sciences techniques (sauf électrotechniques)',
  'يصممون المنشآت والآلات والعمليات الصناعية ويشرفون على تنفيذها.',
  'Design structures, machines and industrial processes and oversee their construction.',
  'Conçoivent des ouvrages, des machines et des procédés industriels et en suivent la réalisation.',
  'تشمل هذه المجموعة المهندسين المدنيين والميكانيكيين والكيميائيين ومهندسي التعدين والبيئة.');

INSERT INTO occupation VALUES (28, '2142',
  'المهندسون المدنيون', 'Civil engineers', 'Ingénieurs civils',
  'يصممون المباني والطرق والجسور وشبكات المياه ويشرفون على إنشائها.',
  'Design buildings, roads, bridges and water networks and supervise their construction.',
  'Conçoivent des bâtiments, des routes, des ponts et des réseaux d''eau et en supervisent la construction.',
  'يجري المهندسون المدنيون الدراسات الإنشائية وتحليل التربة وتقدير التكاليف.
ويتابعون التنفيذ في الموقع للتحقق من مطابقته للمواصفات وشروط السلامة.');

INSERT INTO occupation VALUES (29, '2142014',
  'مهندس إنشائي', 'Structural engineer', 'Ingénieur / Ingénieure en structures',
  'يحسب الأحمال ويصمم الهياكل الخرسانية والمعدنية للمباني والمنشآت.',
  'Calculates loads and designs the concrete and steel frames of buildings and other structures.',
  'Calcule les charges et conçoit les ossatures en béton et en acier des bâtiments et des ouvrages.',
  'يحلل المهندس الإنشائي القوى المؤثرة في المبنى من أوزان ورياح وزلازل.
ويختار نظام الهيكل ومواده، ويعد المخططات والمذكرات الحسابية.
ويراجع أعمال التنفيذ في الموقع ويعتمد أي تعديل على التصميم.');

INSERT INTO occupation VALUES (30, '2142024',
  'مهندس طرق', 'Highway engineer', 'Ingénieur / Ingénieure des routes',
  'يخطط الطرق والتقاطعات ويصممها ويتابع إنشاءها وصيانتها.',
  'Plans and designs roads and junctions and follows their construction and upkeep.',
  'Planifie et conçoit des routes et des carrefours, et en suit la construction et l''entretien.',
  'يدرس مهندس الطرق حجم المرور وطبيعة الأرض لاختيار المسار الأنسب.
ويصمم طبقات الرصف وأنظمة تصريف مياه الأمطار وعناصر السلامة المرورية.
ويضع برامج الصيانة الدورية للطرق القائمة.');

INSERT INTO occupation VALUES (31, '22',
  'اختصاصيو الصحة', 'Health professionals', 'Spécialistes de la santé',
  'يشخصون الأمراض ويعالجونها ويعملون على الوقاية منها وتعزيز الصحة.',
  'Diagnose, treat and prevent illness and promote good health.',
  'Diagnostiquent, traitent et préviennent les maladies et favorisent la bonne santé.',
  'تضم هذه المجموعة الأطباء والممرضين والقابلات وأطباء الأسنان والصيادلة وغيرهم.
ويعمل أفرادها في المستشفيات والعيادات ومراكز الرعاية الأولية.
وتخضع ممارسة معظم هذه المهن لترخيص من الجهات الصحية.');

INSERT INTO occupation VALUES (32, '221',
  'الأطباء', 'Medical doctors', 'Médecins',
  'يشخصون الأمراض والإصابات ويعالجونها بالأساليب الطبية الحديثة.',
  'Diagnose and treat illness and injury using modern medicine.',
  'Diagnostiquent et traitent les maladies et les blessures selon la médecine moderne.',
  'يحمل الأطباء شهادة في الطب البشري ويكملون فترة امتياز أو تدريب سريري.
ويتخصص بعضهم في فرع طبي بعد دراسة إضافية.');

INSERT INTO occupation VALUES (33, '2211',
  'الأطباء العامون', 'Generalist medical practitioners', 'Médecins généralistes',
  'يقدمون الرعاية الطبية الشاملة دون التقيد بفئة من الأمراض أو المرضى.',
  'Provide general medical care not limited to particular diseases or patient groups.',
  'Dispensent des soins médicaux généraux, sans se limiter à certaines maladies ou catégories de patients.',
  'يمثل الطبيب العام نقطة الاتصال الأولى للمريض في النظام الصحي.
ويحيل المرضى إلى الأطباء الاختصاصيين عند الحاجة.');

INSERT INTO occupation VALUES (34, '2211014',
  'طبيب عام', 'General practitioner', 'Médecin généraliste',
  'يفحص المرضى ويشخص الأمراض الشائعة ويصف العلاج المناسب.',
  'Examines patients, diagnoses common illnesses and prescribes treatment.',
  'Examine les patients, diagnostique les maladies courantes et prescrit un traitement.',
  'يستقبل الطبيب العام المرضى من مختلف الأعمار في العيادة أو المركز الصحي.
ويطلب التحاليل والصور اللازمة، ويتابع الأمراض المزمنة كالسكري وارتفاع ضغط الدم.
ويقدم النصح في الوقاية والتطعيم ونمط الحياة الصحي.');

INSERT INTO occupation VALUES (35, '2211024',
  'طبيب رعاية صحية أولية', 'Primary health care physician', 'Médecin de soins de santé primaires',
  'يقدم الرعاية الطبية للأسر في مركز صحي ويتابع صحة المجتمع المحلي.',
  'Provides medical care to families at a health centre and follows the health of the local community.',
  'Soigne les familles dans un centre de santé et suit l''état de santé de la population locale.',
  'يعمل هذا الطبيب ضمن فريق المركز الصحي مع الممرضين والقابلات.
ويتابع صحة الأم والطفل وبرامج التطعيم والكشف المبكر عن الأمراض.
ويسجل البيانات الصحية للسكان ويشارك في حملات التوعية.');

INSERT INTO occupation VALUES (36, '2212',
  'الأطباء الاختصاصيون', 'Specialist medical practitioners', 'Médecins spécialistes',
  'يشخصون الأمراض ويعالجونها في فرع محدد من فروع الطب.',
  'Diagnose and treat illness within a particular branch of medicine.',
  'Diagnostiquent et traitent les maladies dans une branche particulière de la médecine.',
  'يحصل الطبيب الاختصاصي على تدريب إضافي لعدة سنوات بعد شهادة الطب.
ويستقبل الحالات المحالة إليه من الأطباء العامين.');

INSERT INTO occupation VALUES (37, '2212014',
  'طبيب أطفال', 'Paediatrician', 'Pédiatre',
  'يشخص أمراض الأطفال ويعالجها ويتابع نموهم منذ الولادة حتى المراهقة.',
  'Diagnoses and treats children''s illnesses and follows their growth from birth to adolescence.',
  'Diagnostique et soigne les maladies de l''enfant et suit sa croissance de la naissance à l''adolescence.',
  'يفحص طبيب الأطفال المواليد ويتابع أوزانهم وتطورهم الحركي والذهني.
ويعالج الالتهابات والأمراض المعدية وأمراض الطفولة المزمنة.
ويرشد الوالدين في التغذية والتطعيم والوقاية من الحوادث المنزلية.');

INSERT INTO occupation VALUES (38, '2212024',
  'طبيب قلب', 'Cardiologist', 'Cardiologue',
  'يشخص أمراض القلب والأوعية الدموية ويعالجها.',
  'Diagnoses and treats diseases of the heart and blood vessels.',
  'Diagnostique et traite les maladies du cœur et des vaisseaux sanguins.',
  'يجري طبيب القلب تخطيط القلب والفحص بالموجات فوق الصوتية واختبارات الجهد.
ويصف الأدوية ويتابع المرضى بعد الجلطات والعمليات.
ويحيل الحالات التي تحتاج إلى قسطرة أو جراحة إلى الفريق المختص.');

INSERT INTO occupation VALUES (39, '222',
  'اختصاصيو التمريض والقبالة', 'Nursing and midwifery professionals', 'Cadres infirmiers et sages-femmes',
  'يقدمون الرعاية التمريضية ورعاية الحمل والولادة.',
  'Provide nursing care and care during pregnancy and childbirth.',
  'Dispensent des soins infirmiers et accompagnent la grossesse et l''accouchement.',
  'يعمل أفراد هذه المجموعة باستقلالية مهنية أو ضمن فرق طبية.
ويحملون شهادة جامعية في التمريض أو القبالة.');

INSERT INTO occupation VALUES (40, '2221',
  'اختصاصيو التمريض', 'Nursing professionals', 'Cadres infirmiers',
  'يخططون للرعاية التمريضية ويقدمونها للمرضى والمصابين وكبار السن.',
  'Plan and provide nursing care for the sick, the injured and the elderly.',
  'Planifient et dispensent des soins infirmiers aux malades, aux blessés et aux personnes âgées.',
  'يقيّم اختصاصيو التمريض حالة المريض ويضعون خطة الرعاية وينفذونها.
ويشرفون على مساعدي التمريض ويثقفون المرضى وأسرهم.');

INSERT INTO occupation VALUES (41, '2221014',
  'ممرض قانوني', 'Registered nurse', 'Infirmier / Infirmière diplômé(e)',
  'يقدم الرعاية التمريضية للمرضى ويعطي الأدوية ويراقب العلامات الحيوية.',
  'Nurses patients, gives medication and monitors vital signs.',
  'Soigne les patients, administre les médicaments et surveille les signes vitaux.',
  'يقيس الممرض العلامات الحيوية ويسجلها، ويعطي الأدوية بحسب وصفة الطبيب.
ويعتني بالجروح والقسطرات ويتابع تطور حالة المريض طوال المناوبة.
ويشرح للمريض وأسرته طريقة العناية بعد الخروج من المستشفى.');

INSERT INTO occupation VALUES (42, '2221024',
  'ممرض أطفال', 'Children''s nurse', 'Infirmier puériculteur / Infirmière puéricultrice',
  'يقدم الرعاية التمريضية للرضع والأطفال في المستشفيات والعيادات.',
  'Nurses babies and children in hospitals and clinics.',
  'Soigne les nourrissons et les enfants à l''hôpital et en consultation.',
  'يراعي ممرض الأطفال الجرعات الدوائية المناسبة لوزن الطفل وعمره.
ويطمئن الطفل وأهله ويشركهم في خطة الرعاية.
ويتابع التغذية والنمو، ويلاحظ أي علامة على تدهور الحالة ويبلغ الطبيب بها فوراً.');

INSERT INTO occupation VALUES (43, '2222',
  'اختصاصيو القبالة', 'Midwifery professionals', 'Sages-femmes',
  'يقدمون الرعاية قبل الولادة وفي أثنائها وبعدها.',
  'Provide care before, during and after childbirth.',
  'Dispensent des soins avant, pendant et après l''accouchement.',
  'يتابع اختصاصيو القبالة الحمل الطبيعي ويجرون الولادات الطبيعية.
ويحيلون الحالات عالية الخطورة إلى أطباء النساء والتوليد.');

INSERT INTO occupation VALUES (44, '2222014',
  'قابلة', 'Midwife', 'Sage-femme',
  'تتابع الحوامل وتجري الولادة الطبيعية وتعتني بالأم والمولود.',
  'Follows pregnant women, delivers babies and cares for mother and newborn.',
  'Suit les femmes enceintes, pratique l''accouchement et prend soin de la mère et du nouveau-né.',
  'تجري القابلة فحوص ما قبل الولادة وتثقف الأم في التغذية والاستعداد للولادة.
وترافق الأم في أثناء المخاض وتجري الولادة الطبيعية.
وتتابع الأم والمولود في الأيام الأولى، وتشجع الرضاعة الطبيعية.');

INSERT INTO occupation VALUES (45, '226',
  'اختصاصيو الصحة الآخرون', 'Other health professionals', 'Autres spécialistes des professions de la santé',
  'أطباء الأسنان والصيادلة واختصاصيو العلاج والتأهيل وغيرهم.',
  'Dentists, pharmacists, therapy and rehabilitation professionals and others.',
  'Dentistes, pharmaciens, spécialistes de la rééducation et autres.',
  'تضم هذه المجموعة مهناً صحية مستقلة لكل منها تعليمها الجامعي وترخيصها الخاص.');

INSERT INTO occupation VALUES (46, '2261',
  'أطباء الأسنان', 'Dentists', 'Dentistes',
  'يشخصون أمراض الفم والأسنان ويعالجونها ويعملون على الوقاية منها.',
  'Diagnose, treat and prevent diseases of the teeth and mouth.',
  'Diagnostiquent, traitent et préviennent les maladies des dents et de la bouche.',
  'يعمل أطباء الأسنان في العيادات الخاصة والمراكز الصحية والمستشفيات.
ويتخصص بعضهم في تقويم الأسنان أو جراحة الفم.');

INSERT INTO occupation VALUES (47, '2261014',
  'طبيب أسنان', 'Dentist', 'Chirurgien-dentiste / Chirurgienne-dentiste',
  'يفحص الأسنان ويعالج التسوس والتهاب اللثة ويجري الخلع والتركيبات.',
  'Examines teeth, treats decay and gum disease, extracts teeth and fits crowns.',
  'Examine les dents, soigne les caries et les gencives, pratique des extractions et pose des couronnes.',
  'يشخص طبيب الأسنان المشكلات بالفحص السريري والأشعة.
ويحشو الأسنان ويعالج الجذور ويخلع ما لا يمكن إصلاحه.
ويعلم المرضى طرق العناية بالفم، ويتابع الأطفال للوقاية من التسوس.');

INSERT INTO occupation VALUES (48, '2262',
  'الصيادلة', 'Pharmacists', 'Pharmaciens',
  'يحضّرون الأدوية ويصرفونها ويقدمون المشورة في استعمالها الآمن.',
  'Prepare and dispense medicines and advise on their safe use.',
  'Préparent et délivrent les médicaments et conseillent sur leur bon usage.',
  'يعمل الصيادلة في الصيدليات العامة والمستشفيات ومصانع الأدوية والمختبرات.
ويراجعون الوصفات الطبية للتحقق من الجرعات والتداخلات الدوائية.');

INSERT INTO occupation VALUES (49, '2262014',
  'صيدلي مستشفى', 'Hospital pharmacist', 'Pharmacien / Pharmacienne d''hôpital',
  'يدير صرف الأدوية في المستشفى ويراجع العلاج مع الفريق الطبي.',
  'Runs the supply of medicines in a hospital and reviews treatment with the medical team.',
  'Gère la délivrance des médicaments à l''hôpital et revoit les traitements avec l''équipe médicale.',
  'يراجع صيدلي المستشفى وصفات المرضى المنومين ويتحقق من ملاءمة الجرعات.
ويحضّر المحاليل الوريدية والأدوية الخاصة في ظروف معقمة.
ويدير مخزون الأدوية ويتابع تواريخ صلاحيتها وطرق حفظها.');

INSERT INTO occupation VALUES (50, '23',
  'اختصاصيو التعليم', 'Teaching professionals', 'Spécialistes de l''enseignement',
  'يدرّسون في المدارس والجامعات ومؤسسات التدريب ويطورون مناهج التعليم.',
  'Teach in schools, universities and training institutions and develop curricula.',
  'Enseignent dans les écoles, les universités et les établissements de formation et élaborent les programmes.',
  'تشمل هذه المجموعة جميع مراحل التعليم من الطفولة المبكرة حتى التعليم العالي.
ويتطلب العمل فيها عادة مؤهلاً جامعياً وتأهيلاً تربوياً.');

INSERT INTO occupation VALUES (51, '234',
  'معلمو المرحلة الابتدائية والطفولة المبكرة', 'Primary school and early childhood teachers',
  'Instituteurs, enseignement primaire et éducateurs de la petite enfance',
  'يعلّمون الأطفال في المرحلة الابتدائية ومرحلة ما قبل المدرسة.',
  'Teach children at primary and pre-primary level.',
  'Enseignent aux enfants des niveaux primaire et préprimaire.',
  'يهتم أفراد هذه المجموعة بالمهارات الأساسية في القراءة والكتابة والحساب وبالنمو الاجتماعي للطفل.');

INSERT INTO occupation VALUES (52, '2341',
  'معلمو المرحلة الابتدائية', 'Primary school teachers', 'Instituteurs, enseignement primaire',
  'يدرّسون مواد متعددة لتلاميذ المرحلة الابتدائية.',
  'Teach a range of subjects to pupils at primary level.',
  'Enseignent plusieurs matières aux élèves du primaire.',
  'يخطط معلمو المرحلة الابتدائية دروسهم ويقيّمون تقدم التلاميذ.
ويتواصلون مع أولياء الأمور بشأن تحصيل أبنائهم وسلوكهم.');

INSERT INTO occupation VALUES (53, '2341014',
  'معلم المرحلة الابتدائية', 'Primary school teacher', 'Professeur / Professeure des écoles',
  'يعلّم التلاميذ القراءة والكتابة والحساب والعلوم في صفوف المرحلة الابتدائية.',
  'Teaches reading, writing, arithmetic and science to primary school classes.',
  'Enseigne la lecture, l''écriture, le calcul et les sciences aux classes du primaire.',
  'يعد المعلم خطط الدروس والوسائل التعليمية المناسبة لأعمار التلاميذ.
ويراعي الفروق الفردية بينهم، ويقدم الدعم لمن يحتاج إليه.
ويصحح الواجبات والاختبارات، ويلتقي أولياء الأمور لمناقشة تقدم أبنائهم.');

INSERT INTO occupation VALUES (54, '2342',
  'مربو الطفولة المبكرة', 'Early childhood educators', 'Éducateurs de la petite enfance',
  'ينظمون أنشطة اللعب والتعلم للأطفال قبل سن المدرسة.',
  'Organise play and learning activities for children below school age.',
  'Organisent des activités de jeu et d''apprentissage pour les enfants d''âge préscolaire.',
  'يعمل مربو الطفولة المبكرة في رياض الأطفال ومراكز التعليم المبكر.
ويعززون نمو الطفل اللغوي والحركي والاجتماعي عبر اللعب الموجه.');

INSERT INTO occupation VALUES (55, '2342014',
  'معلم رياض الأطفال', 'Kindergarten teacher', 'Éducateur / Éducatrice de jardin d''enfants',
  'يعلّم أطفال الروضة عبر اللعب والقصص والأنشطة الفنية.',
  'Teaches kindergarten children through play, stories and art activities.',
  'Fait découvrir et apprendre aux enfants du jardin d''enfants par le jeu, les contes et les activités artistiques.',
  'يصمم معلم الروضة أنشطة يومية تنمي مهارات الطفل اللغوية والحركية.
ويعلّم الأطفال الحروف والأعداد والألوان بأساليب محببة.
ويلاحظ سلوك كل طفل وتطوره ويدون ملاحظاته ويشاركها مع الأسرة.');

INSERT INTO occupation VALUES (56, '25',
  'اختصاصيو تكنولوجيا المعلومات والاتصالات', 'Information and communications technology professionals',
  'Spécialistes des technologies de l''information et des communications',
  'يبحثون في نظم المعلومات والبرمجيات ويخططون لها ويطورونها ويختبرونها.',
  'Research, plan, develop and test information systems and software.',
  'Étudient, planifient, développent et testent des systèmes d''information et des logiciels.',
  'تشمل هذه المجموعة مطوري البرمجيات ومحللي النظم واختصاصيي قواعد البيانات والشبكات.
ويعمل أفرادها في الشركات التقنية وفي أقسام تقنية المعلومات بمختلف المؤسسات.');

INSERT INTO occupation VALUES (57, '251',
  'مطورو البرمجيات والتطبيقات ومحللوها', 'Software and applications developers and analysts',
  'Concepteurs et analystes de logiciels et de multimédia',
  'يحللون احتياجات المستخدمين ويصممون البرمجيات والتطبيقات ويطورونها.',
  'Analyse user needs and design and develop software and applications.',
  'Analysent les besoins des utilisateurs, conçoivent et développent des logiciels et des applications.',
  'يعمل أفراد هذه المجموعة في فرق تطوير تجمع التحليل والتصميم والبرمجة والاختبار.');

INSERT INTO occupation VALUES (58, '2512',
  'مطورو البرمجيات', 'Software developers', 'Concepteurs de logiciels',
  'يصممون البرمجيات ويطورونها ويحسّنونها بحسب المتطلبات.',
  'Design, develop and improve software to meet requirements.',
  'Conçoivent, développent et améliorent des logiciels selon les besoins exprimés.',
  'يحول مطورو البرمجيات المتطلبات إلى تصميم تقني ثم إلى شيفرة مختبرة.
ويصونون البرمجيات القائمة ويعالجون أخطاءها.');

INSERT INTO occupation VALUES (59, '2512014',
  'مطور برمجيات', 'Software developer', 'Développeur / Développeuse de logiciels',
  'يكتب الشيفرة البرمجية ويختبرها ويوثقها ضمن فريق تطوير.',
  'Writes, tests and documents program code as part of a development team.',
  'Écrit, teste et documente du code au sein d''une équipe de développement.',
  'يدرس مطور البرمجيات المتطلبات مع المحللين والمستخدمين.
ويكتب الشيفرة ويراجعها مع زملائه، ويعد اختبارات آلية للتحقق من صحتها.
ويعالج الأخطاء المبلغ عنها ويحسن أداء البرنامج وأمانه.');

INSERT INTO occupation VALUES (60, '2513',
  'مطورو الويب والوسائط المتعددة', 'Web and multimedia developers',
  'Concepteurs de sites Internet et de multimédia',
  'يصممون مواقع الويب والتطبيقات التفاعلية ويطورونها.',
  'Design and develop websites and interactive applications.',
  'Conçoivent et développent des sites Internet et des applications interactives.',
  'يجمع أفراد هذه الوحدة بين البرمجة والتصميم المرئي وتجربة المستخدم.');

INSERT INTO occupation VALUES (61, '2513014',
  'مطور مواقع الويب', 'Web developer', 'Développeur / Développeuse web',
  'يبني مواقع الويب وتطبيقاتها ويصونها ويحسن سرعتها وسهولة استخدامها.',
  'Builds and maintains websites and web applications, making them fast and easy to use.',
  'Réalise et maintient des sites et des applications web rapides et faciles à utiliser.',
  'يحول مطور الويب تصاميم الواجهات إلى صفحات تعمل على مختلف الأجهزة والمتصفحات.
ويربط الصفحات بقواعد البيانات والخدمات الخلفية.
ويراعي دعم اللغات التي تكتب من اليمين إلى اليسار وإمكانية الوصول لذوي الإعاقة.');

-- 3: technicians and associate professionals --------------------------------

INSERT INTO occupation VALUES (62, '3',
  'الفنيون والمهنيون المساعدون', 'Technicians and associate professionals', 'Professions intermédiaires',
  'يؤدون مهام فنية ومساندة في مجالات العلوم والهندسة والصحة والأعمال والإدارة.',
  'Carry out technical and supporting tasks in science, engineering, health, business and administration.',
  'Accomplissent des tâches techniques et d''appui dans les sciences, l''ingénierie, la santé, la gestion et l''administration.',
  'تتطلب مهن هذه المجموعة عادة تعليماً بعد الثانوي أو دبلوماً فنياً.
ويعمل أفرادها غالباً إلى جانب الاختصاصيين وتحت إشرافهم.');

INSERT INTO occupation VALUES (63, '31',
  'المهنيون المساعدون في العلوم والهندسة', 'Science and engineering associate professionals',
  'Professions intermédiaires des sciences et techniques',
  'يساندون أعمال البحث والتصميم والإنتاج بمهاراتهم الفنية.',
  'Support research, design and production with technical skills.',
  'Apportent leur savoir-faire technique à la recherche, à la conception et à la production.',
  'يجري أفراد هذه المجموعة القياسات والاختبارات ويشغلون المعدات الفنية ويشرفون على التنفيذ.');

INSERT INTO occupation VALUES (64, '311',
  'فنيو العلوم الفيزيائية والهندسية', 'Physical and engineering science technicians',
  'Techniciens des sciences physiques et techniques',
  'يؤدون المهام الفنية في الكيمياء والفيزياء والهندسة.',
  'Perform technical tasks in chemistry, physics and engineering.',
  'Effectuent des tâches techniques en chimie, en physique et en ingénierie.',
  'يعمل هؤلاء الفنيون في المختبرات ومواقع البناء والمصانع ومكاتب التصميم.');

INSERT INTO occupation VALUES (65, '3112',
  'فنيو الهندسة المدنية', 'Civil engineering technicians', 'Techniciens du génie civil',
  'يساعدون المهندسين المدنيين في التصميم والاختبار ومتابعة التنفيذ.',
  'Assist civil engineers with design, testing and site supervision.',
  'Assistent les ingénieurs civils pour la conception, les essais et le suivi de chantier.',
  'يجري فنيو الهندسة المدنية فحوص التربة والمواد ويعدون الرسومات والكميات.
ويتابعون الأعمال في الموقع ويرفعون ملاحظاتهم إلى المهندس المسؤول.');

INSERT INTO occupation VALUES (66, '3112013',
  'فني اختبار مواد البناء', 'Construction materials testing technician',
  'Technicien / Technicienne d''essais de matériaux de construction',
  'يختبر الخرسانة والتربة والإسفلت ويتحقق من مطابقتها للمواصفات.',
  'Tests concrete, soil and asphalt and checks that they meet the standards.',
  'Teste le béton, les sols et l''enrobé et vérifie leur conformité aux normes.',
  'يأخذ الفني عينات من الخرسانة والتربة والإسفلت في موقع العمل.
ويجري عليها اختبارات الضغط والكثافة والتدرج في المختبر وفق الإجراءات المعتمدة.
ويدون النتائج في تقارير ويبلغ المهندس بأي عينة غير مطابقة.');

INSERT INTO occupation VALUES (67, '32',
  'المهنيون المساعدون في مجال الصحة', 'Health associate professionals', 'Professions intermédiaires de la santé',
  'يؤدون مهام فنية وعلاجية مساندة للأطباء والممرضين.',
  'Perform technical and therapeutic tasks in support of doctors and nurses.',
  'Effectuent des tâches techniques et thérapeutiques en appui aux médecins et aux infirmiers.',
  'تشمل هذه المجموعة فنيي المختبرات والأشعة والصيدلة والمساعدين الصحيين وغيرهم.
ويعمل أفرادها وفق بروتوكولات يضعها الاختصاصيون.');

INSERT INTO occupation VALUES (68, '321',
  'الفنيون الطبيون والصيدلانيون', 'Medical and pharmaceutical technicians',
  'Techniciens de la médecine et de la pharmacie',
  'يشغلون الأجهزة الطبية ويجرون التحاليل ويحضّرون الأدوية.',
  'Operate medical equipment, run laboratory tests and prepare medicines.',
  'Utilisent les appareils médicaux, réalisent les analyses et préparent les médicaments.',
  'يعمل هؤلاء الفنيون في المستشفيات والمختبرات والصيدليات.');

INSERT INTO occupation VALUES (69, '3212',
  'فنيو المختبرات الطبية ومختبرات علم الأمراض', 'Medical and pathology laboratory technicians',
  'Techniciens de laboratoire médical et d''anatomopathologie',
  'يجرون التحاليل على عينات الدم والأنسجة وسوائل الجسم.',
  'Carry out tests on samples of blood, tissue and body fluids.',
  'Réalisent des analyses sur des échantillons de sang, de tissus et de liquides biologiques.',
  'يستخدم فنيو المختبرات أجهزة التحليل الآلي والمجاهر.
ويلتزمون بإجراءات ضبط الجودة والسلامة الحيوية.');

INSERT INTO occupation VALUES (70, '3212013',
  'فني مختبر طبي', 'Medical laboratory technician', 'Technicien / Technicienne de laboratoire médical',
  'يحلل عينات المرضى ويصدر نتائج دقيقة يعتمد عليها الأطباء في التشخيص.',
  'Analyses patient samples and produces accurate results that doctors rely on for diagnosis.',
  'Analyse les prélèvements des patients et fournit des résultats fiables pour le diagnostic médical.',
  'يستلم فني المختبر العينات ويتحقق من بيانات المريض وسلامة العينة.
ويشغل أجهزة التحليل ويعايرها، ويجري اختبارات الدم والبول والكيمياء الحيوية.
ويراجع النتائج غير الطبيعية ويبلغ الطبيب بالقيم الحرجة فوراً.');

INSERT INTO occupation VALUES (71, '3213',
  'فنيو الصيدلة ومساعدو الصيادلة', 'Pharmaceutical technicians and assistants',
  'Techniciens et assistants pharmaciens',
  'يساعدون الصيادلة في تحضير الأدوية وصرفها وإدارة المخزون.',
  'Help pharmacists prepare and dispense medicines and manage stock.',
  'Aident les pharmaciens à préparer et délivrer les médicaments et à gérer les stocks.',
  'يعمل أفراد هذه الوحدة تحت إشراف صيدلي مرخص.
ولا يصرفون الأدوية الموصوفة إلا بعد مراجعته لها.');

INSERT INTO occupation VALUES (72, '3213013',
  'فني صيدلة', 'Pharmacy technician', 'Préparateur / Préparatrice en pharmacie',
  'يجهز الوصفات الطبية ويرتب الأدوية ويتابع المخزون تحت إشراف الصيدلي.',
  'Prepares prescriptions, arranges medicines and keeps track of stock under a pharmacist''s supervision.',
  'Prépare les ordonnances, range les médicaments et suit les stocks sous le contrôle du pharmacien.',
  'يقرأ فني الصيدلة الوصفة ويجهز الدواء والكمية المطلوبة.
ويلصق على العبوة تعليمات الاستعمال ويعرضها على الصيدلي للتحقق قبل تسليمها.
ويستلم الطلبيات ويرتبها بحسب تاريخ الصلاحية وشروط الحفظ.');

INSERT INTO occupation VALUES (73, '35',
  'فنيو المعلومات والاتصالات', 'Information and communications technicians',
  'Techniciens de l''information et des communications',
  'يدعمون تشغيل الأنظمة والشبكات ومستخدميها وأجهزة البث والاتصالات.',
  'Support the operation of systems, networks and their users, and of broadcasting and telecommunications equipment.',
  'Assurent le fonctionnement des systèmes, des réseaux et l''assistance aux utilisateurs, ainsi que les équipements de diffusion et de télécommunication.',
  'يعمل أفراد هذه المجموعة في مراكز البيانات ومكاتب الدعم الفني ومحطات البث.');

INSERT INTO occupation VALUES (74, '351',
  'فنيو تشغيل تكنولوجيا المعلومات والاتصالات ودعم المستخدمين',
  'Information and communications technology operations and user support technicians',
  'Techniciens, opérations et soutien aux utilisateurs des technologies de l''information et des communications',
  'يشغلون الأنظمة الحاسوبية والشبكات ويساعدون المستخدمين على حل مشكلاتهم.',
  'Run computer systems and networks and help users solve problems.',
  'Exploitent les systèmes informatiques et les réseaux et aident les utilisateurs à résoudre leurs problèmes.',
  'يتابع أفراد هذه المجموعة عمل الأنظمة يومياً ويتدخلون عند الأعطال.');

INSERT INTO occupation VALUES (75, '3512',
  'فنيو دعم مستخدمي تكنولوجيا المعلومات والاتصالات',
  'Information and communications technology user support technicians',
  'Techniciens, soutien aux utilisateurs des technologies de l''information et des communications',
  'يقدمون المساعدة الفنية لمستخدمي الحواسيب والبرمجيات.',
  'Give technical help to users of computers and software.',
  'Apportent une assistance technique aux utilisateurs d''ordinateurs et de logiciels.',
  'يستقبل فنيو الدعم طلبات المساعدة بالهاتف أو البريد أو الحضور.
ويشخصون المشكلات ويحلونها أو يحيلونها إلى المختصين.');

INSERT INTO occupation VALUES (76, '3512013',
  'فني مكتب المساعدة التقنية', 'Help desk technician', 'Technicien / Technicienne d''assistance informatique',
  'يستقبل بلاغات المستخدمين عن أعطال الحواسيب والبرامج ويعالجها.',
  'Takes calls from users about computer and software faults and resolves them.',
  'Reçoit les demandes des utilisateurs concernant les pannes informatiques et les résout.',
  'يسجل فني المساعدة كل بلاغ في نظام التذاكر ويحدد أولويته.
ويرشد المستخدم خطوة بخطوة أو يتصل بجهازه عن بعد لحل المشكلة.
ويثبت البرامج والتحديثات، ويعد أدلة مختصرة للمشكلات المتكررة.');

-- 4: clerical support workers ---------------------------------------------

INSERT INTO occupation VALUES (77, '4',
  'موظفو الدعم المكتبي', 'Clerical support workers', 'Employés de type administratif',
  'يسجلون المعلومات وينظمونها ويحفظونها ويؤدون الأعمال المكتبية وخدمة العملاء.',
  'Record, organise and store information and carry out office and customer service tasks.',
  'Enregistrent, organisent et conservent des informations et effectuent des tâches de bureau et d''accueil.',
  'يعمل أفراد هذه المجموعة في المكاتب ومراكز خدمة العملاء والاستقبال.
وتتطلب معظم مهنها شهادة ثانوية ومهارات في استخدام الحاسوب.');

INSERT INTO occupation VALUES (78, '41',
  'الكتبة العامون ومشغلو لوحات المفاتيح', 'General and keyboard clerks',
  'Employés de bureau, fonctions générales et claviste',
  'يؤدون الأعمال المكتبية العامة والطباعة وإدخال البيانات.',
  'Carry out general office work, typing and data entry.',
  'Effectuent des travaux de bureau généraux, de saisie et de traitement de texte.',
  'تضم هذه المجموعة الكتبة والسكرتيرين العامين والطابعين ومدخلي البيانات.');

INSERT INTO occupation VALUES (79, '411',
  'كتبة المكاتب العامون', 'General office clerks', 'Employés de bureau, fonctions générales',
  'يؤدون مجموعة متنوعة من المهام المكتبية والإدارية.',
  'Perform a range of clerical and administrative tasks.',
  'Accomplissent diverses tâches de bureau et d''administration.',
  'يتولى كتبة المكاتب أعمال المراسلات والأرشفة والرد على الاستفسارات.');

INSERT INTO occupation VALUES (80, '4110',
  'كتبة المكاتب العامون', 'General office clerks', 'Employés de bureau, fonctions générales',
  'يسجلون المعلومات ويحفظون الملفات ويعدون المراسلات.',
  'Record information, keep files and prepare correspondence.',
  'Enregistrent des informations, tiennent les dossiers et préparent le courrier.',
  'يعمل أفراد هذه الوحدة في الإدارات الحكومية والشركات والمؤسسات التعليمية والصحية.');

INSERT INTO occupation VALUES (81, '4110012',
  'موظف مكتبي', 'Office clerk', 'Employé / Employée de bureau',
  'يتولى المراسلات والملفات والسجلات والأعمال الإدارية اليومية في المكتب.',
  'Handles correspondence, files, records and the day-to-day administration of an office.',
  'S''occupe du courrier, des dossiers, des registres et de l''administration courante du bureau.',
  'يستقبل الموظف المكتبي البريد الوارد ويسجله ويوزعه على الأقسام.
ويطبع الخطابات والتقارير ويحفظ نسخها في الملفات الورقية والإلكترونية.
ويحدّث السجلات ويرد على الاستفسارات البسيطة بالهاتف أو البريد.');

INSERT INTO occupation VALUES (82, '42',
  'كتبة خدمة العملاء', 'Customer services clerks', 'Employés de réception, guichetiers et assimilés',
  'يتعاملون مع العملاء مباشرة لتقديم المعلومات والخدمات وتحصيل المبالغ.',
  'Deal directly with clients to provide information and services and to take payments.',
  'Traitent directement avec la clientèle pour informer, servir et encaisser.',
  'يعمل أفراد هذه المجموعة في المصارف والفنادق ومكاتب السفر ومراكز الاتصال والاستقبال.');

INSERT INTO occupation VALUES (83, '422',
  'موظفو معلومات العملاء', 'Client information workers', 'Employés chargés d''informer la clientèle',
  'يقدمون المعلومات للعملاء ويستقبلونهم ويحجزون لهم المواعيد والخدمات.',
  'Give information to clients, receive them and book appointments and services.',
  'Renseignent et accueillent les clients et réservent rendez-vous et prestations.',
  'تشمل هذه المجموعة موظفي الاستقبال وكتبة الاستعلامات ووكلاء السفر وموظفي مراكز الاتصال.');

INSERT INTO occupation VALUES (84, '4224',
  'موظفو الاستقبال في الفنادق', 'Hotel receptionists', 'Réceptionnistes d''hôtel',
  'يستقبلون النزلاء ويسجلون دخولهم وخروجهم ويتولون الحجوزات.',
  'Welcome guests, check them in and out and handle reservations.',
  'Accueillent les clients, enregistrent les arrivées et les départs et gèrent les réservations.',
  'يعمل موظفو الاستقبال في مكتب الاستقبال على مدار الساعة بنظام المناوبات.
ويمثلون الواجهة الأولى للفندق أمام النزلاء.');

INSERT INTO occupation VALUES (85, '4224012',
  'موظف استقبال فندقي', 'Hotel receptionist', 'Réceptionniste d''hôtel',
  'يستقبل النزلاء ويسلمهم غرفهم ويجيب عن استفساراتهم ويعد فواتيرهم.',
  'Welcomes guests, gives them their rooms, answers their questions and prepares their bills.',
  'Accueille les clients, leur remet leur chambre, répond à leurs questions et établit leur note.',
  'يتحقق موظف الاستقبال من الحجز وهوية النزيل ويسلمه مفتاح الغرفة.
ويرتب طلبات النزلاء مع أقسام التدبير الفندقي والمطعم والصيانة.
ويعد الفاتورة عند المغادرة ويحصّل قيمتها ويدون ملاحظات النزيل.');

INSERT INTO occupation VALUES (86, '4226',
  'موظفو الاستقبال (عامون)', 'Receptionists (general)', 'Réceptionnistes (généraux)',
  'يستقبلون الزوار والمراجعين ويرشدونهم ويحددون المواعيد.',
  'Receive visitors, direct them and make appointments.',
  'Accueillent et orientent les visiteurs et fixent les rendez-vous.',
  'يعمل أفراد هذه الوحدة في الشركات والعيادات والمكاتب المهنية والإدارات العامة.');

INSERT INTO occupation VALUES (87, '4226012',
  'موظف استقبال في عيادة طبية', 'Medical receptionist', 'Réceptionniste de cabinet médical',
  'يستقبل المرضى ويحجز مواعيدهم ويجهز ملفاتهم قبل دخولهم على الطبيب.',
  'Greets patients, books their appointments and gets their files ready before they see the doctor.',
  'Accueille les patients, fixe leurs rendez-vous et prépare leur dossier avant la consultation.',
  'ينظم موظف الاستقبال جدول مواعيد الأطباء ويؤكدها مع المرضى.
ويسجل بيانات المريض وبيانات التأمين الصحي، ويحصّل رسوم الكشف.
ويحافظ على سرية المعلومات الطبية ويرد على الاتصالات الهاتفية.');

-- 5: service and sales workers ----------------------------------------------

INSERT INTO occupation VALUES (88, '5',
  'العاملون في الخدمات والمبيعات', 'Service and sales workers',
  'Personnel des services directs aux particuliers, commerçants et vendeurs',
  'يقدمون الخدمات الشخصية وخدمات الحماية ويبيعون السلع في المتاجر والأسواق.',
  'Provide personal and protective services and sell goods in shops and markets.',
  'Fournissent des services aux particuliers et de protection et vendent des biens en magasin et sur les marchés.',
  'تشمل هذه المجموعة الطهاة والنُّدُل ومصففي الشعر والباعة والعاملين في الرعاية الشخصية والحراسة.
وتتطلب معظم مهنها مهارات عملية يكتسبها العامل بالتدريب والممارسة.');

INSERT INTO occupation VALUES (89, '51',
  'العاملون في الخدمات الشخصية', 'Personal service workers', 'Personnel des services directs aux particuliers',
  'يقدمون خدمات السفر والطعام والتجميل وغيرها من الخدمات الشخصية.',
  'Provide travel, catering, grooming and other personal services.',
  'Fournissent des services de voyage, de restauration, de soins de beauté et d''autres services aux particuliers.',
  'يتعامل أفراد هذه المجموعة مع الجمهور مباشرة، ويعتمد عملهم على جودة الخدمة وحسن التعامل.');

INSERT INTO occupation VALUES (90, '512',
  'الطهاة', 'Cooks', 'Cuisiniers',
  'يخططون للوجبات ويعدّونها ويطهونها.',
  'Plan, prepare and cook meals.',
  'Planifient, préparent et cuisent les repas.',
  'يعمل الطهاة في المطاعم والفنادق والمستشفيات والمقاصف والمنازل.');

INSERT INTO occupation VALUES (91, '5120',
  'الطهاة', 'Cooks', 'Cuisiniers',
  'يعدّون الأطعمة ويطهونها ويقدمونها وفق الوصفات ومعايير السلامة الغذائية.',
  'Prepare, cook and present food following recipes and food safety rules.',
  'Préparent, cuisent et dressent les plats selon les recettes et les règles d''hygiène alimentaire.',
  'يتبع الطهاة تعليمات رئيس الطهاة في المطابخ الكبيرة.
ويلتزمون بقواعد النظافة وحفظ المواد الغذائية.');

INSERT INTO occupation VALUES (92, '5120012',
  'طباخ', 'Cook', 'Cuisinier / Cuisinière',
  'يجهز المكونات ويطهو الأطباق ويقدمها بحسب قائمة الطعام.',
  'Prepares ingredients, cooks dishes and plates them according to the menu.',
  'Prépare les ingrédients, cuit les plats et les dresse selon la carte.',
  'يغسل الطباخ المكونات ويقطعها ويجهزها قبل بدء الخدمة.
ويطهو الأطباق بالكميات والمذاق المحددة، ويراقب درجات الحرارة وأوقات الطهي.
وينظف أدوات العمل ومكانه، ويحفظ بقايا الطعام بطريقة سليمة.');

INSERT INTO occupation VALUES (93, '52',
  'العاملون في المبيعات', 'Sales workers', 'Commerçants et vendeurs',
  'يبيعون السلع في المتاجر والأسواق وعبر الهاتف ويعرضونها على العملاء.',
  'Sell and demonstrate goods in shops, markets and by telephone.',
  'Vendent et présentent des marchandises en magasin, sur les marchés et par téléphone.',
  'يشمل العمل في هذه المجموعة استقبال العملاء وتقديم المشورة وتحصيل المبالغ وترتيب البضائع.');

INSERT INTO occupation VALUES (94, '522',
  'باعة المتاجر', 'Shop salespersons', 'Commerçants et vendeurs, magasins',
  'يبيعون السلع في متاجر التجزئة والجملة ويشرفون على المتاجر أو يديرونها.',
  'Sell goods in retail and wholesale shops, and run or supervise shops.',
  'Vendent des marchandises dans les commerces de détail et de gros, et tiennent ou encadrent des magasins.',
  'تضم هذه المجموعة أصحاب المتاجر ومشرفيها ومساعدي البيع فيها.');

INSERT INTO occupation VALUES (95, '5223',
  'مساعدو البيع في المتاجر', 'Shop sales assistants', 'Vendeurs, magasin',
  'يعرضون السلع على العملاء ويشرحون خصائصها ويبيعونها.',
  'Show goods to customers, explain their features and sell them.',
  'Présentent les articles aux clients, en expliquent les caractéristiques et les vendent.',
  'يعمل مساعدو البيع في متاجر الملابس والأجهزة والكتب والمواد الغذائية وغيرها.');

INSERT INTO occupation VALUES (96, '5223012',
  'مساعد مبيعات في متجر', 'Shop sales assistant', 'Vendeur / Vendeuse en magasin',
  'يساعد العملاء على اختيار السلع ويرتب الرفوف ويتابع توافر البضائع.',
  'Helps customers choose goods, tidies the shelves and keeps an eye on stock.',
  'Aide les clients à choisir, range les rayons et surveille la disponibilité des articles.',
  'يرحب مساعد المبيعات بالعملاء ويسألهم عن احتياجاتهم ويقترح عليهم ما يناسبهم.
ويرتب البضائع ويضع عليها الأسعار، ويبلغ المشرف بما نقص منها.
ويتعامل مع طلبات الاستبدال والإرجاع بحسب سياسة المتجر.');

INSERT INTO occupation VALUES (97, '53',
  'العاملون في الرعاية الشخصية', 'Personal care workers', 'Personnel soignant',
  'يقدمون الرعاية والإشراف للأطفال والمرضى وكبار السن وذوي الإعاقة.',
  'Provide care and supervision for children, patients, the elderly and people with disabilities.',
  'Prennent soin des enfants, des malades, des personnes âgées et des personnes handicapées.',
  'يعمل أفراد هذه المجموعة في المنازل ودور الحضانة والمدارس والمستشفيات ودور الرعاية.');

INSERT INTO occupation VALUES (98, '531',
  'العاملون في رعاية الأطفال ومساعدو المعلمين', 'Child care workers and teachers'' aides',
  'Gardes d''enfants et aides-enseignants',
  'يرعون الأطفال ويساعدون المعلمين في الأعمال الصفية وغير الصفية.',
  'Look after children and help teachers in and out of the classroom.',
  'S''occupent des enfants et assistent les enseignants en classe et hors de la classe.',
  'يعمل أفراد هذه المجموعة تحت إشراف الأسرة أو إدارة المدرسة أو الحضانة.');

INSERT INTO occupation VALUES (99, '5311',
  'العاملون في رعاية الأطفال', 'Child care workers', 'Gardes d''enfants',
  'يعتنون بالأطفال ويشرفون على أنشطتهم اليومية في المنازل ودور الرعاية.',
  'Care for children and supervise their daily activities at home or in care centres.',
  'Gardent les enfants et encadrent leurs activités quotidiennes à domicile ou en structure d''accueil.',
  'يهتم أفراد هذه الوحدة بتغذية الأطفال ونظافتهم وراحتهم وسلامتهم.
وينظمون لهم أنشطة لعب مناسبة لأعمارهم.');

INSERT INTO occupation VALUES (100, '5311012',
  'حاضن أطفال', 'Childminder', 'Assistant maternel / Assistante maternelle',
  'يرعى أطفال الآخرين في منزله أو في منزل الأسرة خلال ساعات عمل الوالدين.',
  'Looks after other people''s children in the minder''s own home or the family''s while the parents are at work.',
  'Accueille les enfants d''autres familles à son domicile ou chez eux pendant que les parents travaillent.',
  'يستقبل الحاضن الأطفال صباحاً ويعد لهم وجباتهم ويهتم بنظافتهم وراحتهم.
ويلاعبهم ويقرأ لهم القصص ويراقب سلامتهم في أثناء اللعب.
ويبلغ الوالدين في نهاية اليوم بما جرى، وينبههم إلى أي علامة مرض أو تغير في السلوك.');

INSERT INTO occupation VALUES (101, '5312',
  'مساعدو المعلمين', 'Teachers'' aides', 'Aides-enseignants',
  'يساعدون المعلمين في إعداد الدروس ومتابعة التلاميذ داخل الصف وخارجه.',
  'Help teachers prepare lessons and look after pupils in and out of class.',
  'Aident les enseignants à préparer les cours et à encadrer les élèves en classe et hors de la classe.',
  'يعمل مساعدو المعلمين في المدارس ورياض الأطفال تحت توجيه المعلم المسؤول.');

INSERT INTO occupation VALUES (102, '5312012',
  'مساعد معلم', 'Teacher''s assistant', 'Aide-enseignant / Aide-enseignante',
  'يساعد المعلم في الصف ويتابع التلاميذ الذين يحتاجون إلى دعم إضافي.',
  'Assists the teacher in class and gives extra support to pupils who need it.',
  'Seconde l''enseignant en classe et accompagne les élèves qui ont besoin d''un soutien supplémentaire.',
  'يجهز مساعد المعلم الوسائل والمواد التعليمية قبل الحصة.
ويعمل مع مجموعات صغيرة من التلاميذ لمراجعة ما تعلموه.
ويشرف على التلاميذ في الاستراحة والرحلات المدرسية ويساعد في تصحيح الواجبات.');

INSERT INTO occupation VALUES (103, '532',
  'العاملون في الرعاية الشخصية في الخدمات الصحية', 'Personal care workers in health services',
  'Aides-soignants',
  'يقدمون الرعاية الشخصية للمرضى وكبار السن في المستشفيات ودور الرعاية والمنازل.',
  'Give personal care to patients and the elderly in hospitals, care homes and private homes.',
  'Dispensent des soins personnels aux malades et aux personnes âgées à l''hôpital, en établissement ou à domicile.',
  'يعمل أفراد هذه المجموعة تحت إشراف الممرضين والاختصاصيين الصحيين.');

INSERT INTO occupation VALUES (104, '5321',
  'مساعدو الرعاية الصحية', 'Health care assistants', 'Aides-soignants en institution',
  'يساعدون المرضى في الأكل والحركة والنظافة الشخصية داخل المنشآت الصحية.',
  'Help patients eat, move and wash in health care facilities.',
  'Aident les patients à se nourrir, se déplacer et faire leur toilette dans les établissements de santé.',
  'ينفذ مساعدو الرعاية الصحية التعليمات التي يضعها الفريق التمريضي.
ويراقبون حالة المرضى ويبلغون عن أي تغير يلاحظونه.');

INSERT INTO occupation VALUES (105, '5321012',
  'مساعد تمريض', 'Nursing assistant', 'Aide-soignant / Aide-soignante',
  'يساعد المرضى في حاجاتهم اليومية ويقيس علاماتهم الحيوية بتوجيه من الممرض.',
  'Helps patients with daily needs and takes their vital signs as directed by a nurse.',
  'Aide les patients dans les gestes quotidiens et relève leurs constantes sur indication de l''infirmier.',
  'يساعد مساعد التمريض المرضى في الاستحمام وتغيير الملابس والتنقل.
ويقيس الحرارة والنبض والضغط ويسجلها في ملف المريض.
ويرتب الأسرّة ويحافظ على نظافة الغرف، ويبلغ الممرض بأي شكوى أو تغير في الحالة.');

-- 6: skilled agricultural, forestry and fishery workers ---------------------

INSERT INTO occupation VALUES (106, '6',
  'العاملون المهرة في الزراعة والحراجة وصيد الأسماك', 'Skilled agricultural, forestry and fishery workers',
  'Agriculteurs et ouvriers qualifiés de l''agriculture, de la sylviculture et de la pêche',
  'يزرعون المحاصيل ويربون الحيوانات ويستغلون الغابات ويصطادون الأسماك.',
  'Grow crops, raise animals, tend forests and catch fish.',
  'Cultivent, élèvent des animaux, exploitent les forêts et pêchent.',
  'يعمل أفراد هذه المجموعة لحسابهم أو لدى المزارع والشركات.
ويبيعون إنتاجهم في الأسواق أو يستهلكونه لأغراض الكفاف.');

INSERT INTO occupation VALUES (107, '61',
  'العاملون المهرة في الزراعة الموجهة للسوق', 'Market-oriented skilled agricultural workers',
  'Agriculteurs et ouvriers qualifiés, agriculture commerciale',
  'ينتجون المحاصيل والحيوانات ومنتجاتها للبيع في الأسواق.',
  'Produce crops, animals and animal products for sale.',
  'Produisent des cultures, des animaux et des produits animaux destinés à la vente.',
  'يخطط أفراد هذه المجموعة للمواسم الزراعية ويسوقون منتجاتهم للتجار أو المستهلكين مباشرة.');

INSERT INTO occupation VALUES (108, '611',
  'مزارعو الخضر والمحاصيل للسوق', 'Market gardeners and crop growers',
  'Agriculteurs et ouvriers qualifiés des cultures commerciales',
  'يزرعون الخضر والمحاصيل الحقلية والأشجار المثمرة للبيع.',
  'Grow vegetables, field crops and fruit trees for sale.',
  'Cultivent des légumes, des grandes cultures et des arbres fruitiers pour la vente.',
  'يحرث أفراد هذه المجموعة الأرض ويزرعونها ويسمدونها ويرونها ويجنون محاصيلها.');

INSERT INTO occupation VALUES (109, '6112',
  'مزارعو الأشجار والشجيرات', 'Tree and shrub crop growers',
  'Arboriculteurs et ouvriers qualifiés de l''arboriculture',
  'يزرعون الأشجار المثمرة والشجيرات ويعتنون بها ويجنون ثمارها.',
  'Grow and tend fruit trees and shrubs and harvest their crops.',
  'Cultivent et entretiennent des arbres fruitiers et des arbustes et en récoltent les fruits.',
  'يشمل عمل أفراد هذه الوحدة التقليم والتطعيم ومكافحة الآفات والري والحصاد.');

INSERT INTO occupation VALUES (110, '6112012',
  'مزارع نخيل التمر', 'Date palm grower', 'Cultivateur / Cultivatrice de palmiers dattiers',
  'يزرع النخيل ويلقحه ويعتني به ويجني التمور ويجهزها للبيع.',
  'Plants, pollinates and tends date palms and harvests and prepares the dates for sale.',
  'Plante, pollinise et entretient les palmiers dattiers, récolte les dattes et les prépare pour la vente.',
  'يغرس مزارع النخيل الفسائل وينظم ريها بحسب الموسم.
ويلقح الطلع في الربيع ويقلم السعف ويحمي العذوق من الآفات والطيور.
ويجني التمور عند نضجها ويفرزها ويعبئها أو يسلمها لمصانع التمور.');

INSERT INTO occupation VALUES (111, '612',
  'مربو الحيوانات', 'Animal producers',
  'Éleveurs et ouvriers qualifiés de l''élevage commercial et assimilés',
  'يربون الماشية والدواجن والنحل وغيرها لإنتاج اللحوم والألبان والبيض والعسل.',
  'Raise livestock, poultry, bees and other animals for meat, milk, eggs and honey.',
  'Élèvent du bétail, des volailles, des abeilles et d''autres animaux pour la viande, le lait, les œufs et le miel.',
  'يهتم أفراد هذه المجموعة بتغذية الحيوانات وصحتها وتكاثرها وتسويق منتجاتها.');

INSERT INTO occupation VALUES (112, '6121',
  'مربو الماشية ومنتجو الألبان', 'Livestock and dairy producers',
  'Éleveurs de bétail et ouvriers qualifiés de l''élevage de bétail',
  'يربون الأبقار والأغنام والماعز والإبل وينتجون الحليب ومشتقاته.',
  'Raise cattle, sheep, goats and camels and produce milk and dairy products.',
  'Élèvent bovins, ovins, caprins et camélidés et produisent du lait et des produits laitiers.',
  'يعمل أفراد هذه الوحدة في المزارع والمراعي، وقد يتنقل بعضهم مع قطعانه بحثاً عن الكلأ.');

INSERT INTO occupation VALUES (113, '6121012',
  'مربي إبل', 'Camel breeder', 'Éleveur / Éleveuse de dromadaires',
  'يربي الإبل ويرعاها ويعتني بصحتها وينتج حليبها ويبيع صغارها.',
  'Breeds and herds camels, looks after their health, produces camel milk and sells young animals.',
  'Élève et garde des dromadaires, veille à leur santé, produit du lait de chamelle et vend les jeunes animaux.',
  'يوفر مربي الإبل العلف والماء لقطيعه، ويرعاه في المراعي المناسبة.
ويتابع الولادات ويعتني بالحيران، ويستعين بالطبيب البيطري عند المرض.
ويحلب النوق ويبيع الحليب، ويعرض الإبل في الأسواق والمزادات.');

-- 7: craft and related trades workers ---------------------------------------

INSERT INTO occupation VALUES (114, '7',
  'العاملون في الحرف وما يتصل بها', 'Craft and related trades workers',
  'Métiers qualifiés de l''industrie et de l''artisanat',
  'يطبقون معارفهم ومهاراتهم الحرفية في البناء والتصنيع والإصلاح.',
  'Apply craft knowledge and skills in building, making and repairing things.',
  'Mettent en œuvre un savoir-faire de métier pour construire, fabriquer et réparer.',
  'يتعلم أفراد هذه المجموعة حرفهم بالتدريب المهني أو التلمذة الحرفية.
ويستخدمون العدد اليدوية والآلية ويلتزمون بمعايير الجودة والسلامة.');

INSERT INTO occupation VALUES (115, '74',
  'العاملون في الحرف الكهربائية والإلكترونية', 'Electrical and electronic trades workers',
  'Métiers de l''électricité et de l''électrotechnique',
  'يركبون الأجهزة والتمديدات الكهربائية والإلكترونية ويصونونها ويصلحونها.',
  'Install, maintain and repair electrical and electronic equipment and wiring.',
  'Installent, entretiennent et réparent des équipements et des installations électriques et électroniques.',
  'يعمل أفراد هذه المجموعة في المباني والمصانع وشبكات الكهرباء والاتصالات.');

INSERT INTO occupation VALUES (116, '741',
  'مركبو المعدات الكهربائية ومصلحوها', 'Electrical equipment installers and repairers',
  'Installateurs et réparateurs d''équipements électriques',
  'يركبون المعدات والخطوط الكهربائية ويصلحونها.',
  'Install and repair electrical equipment and lines.',
  'Installent et réparent des équipements et des lignes électriques.',
  'تشمل هذه المجموعة كهربائيي المباني وميكانيكيي الأجهزة الكهربائية ومركبي الخطوط.');

INSERT INTO occupation VALUES (117, '7411',
  'كهربائيو المباني ومن في حكمهم', 'Building and related electricians',
  'Électriciens du bâtiment et assimilés',
  'يمددون الأسلاك ويركبون اللوحات والإنارة في المباني ويصونونها.',
  'Lay wiring and fit switchboards and lighting in buildings, and maintain them.',
  'Posent le câblage, les tableaux et l''éclairage dans les bâtiments et en assurent l''entretien.',
  'يقرأ كهربائيو المباني المخططات ويلتزمون بأنظمة التمديدات الكهربائية وشروط السلامة.');

INSERT INTO occupation VALUES (118, '7411012',
  'كهربائي مبانٍ', 'Building electrician', 'Électricien / Électricienne du bâtiment',
  'يمدد الأسلاك ويركب المفاتيح والمقابس ولوحات التوزيع في المباني.',
  'Runs cables and fits switches, sockets and distribution boards in buildings.',
  'Tire les câbles et pose interrupteurs, prises et tableaux de distribution dans les bâtiments.',
  'يقرأ الكهربائي المخطط ويحدد مسارات الأسلاك ومواقع المفاتيح والمقابس.
ويمدد المواسير والأسلاك ويوصلها بلوحة التوزيع وقواطع الحماية.
ويختبر العزل والتأريض قبل التشغيل، ويصلح الأعطال في المباني القائمة.');

INSERT INTO occupation VALUES (119, '75',
  'العاملون في تجهيز الأغذية والأعمال الخشبية والملابس وغيرها من الحرف وما يتصل بها',
  'Food processing, wood working, garment and other craft and related trades workers',
  'Métiers de l''alimentation, du travail sur bois, de l''habillement et autres métiers qualifiés de l''industrie et de l''artisanat',
  'يجهزون الأغذية ويصنعون المنتجات الخشبية والملابس وغيرها بالطرق الحرفية.',
  'Process food and make wooden goods, clothing and other products by craft methods.',
  'Transforment les aliments et fabriquent des ouvrages en bois, des vêtements et d''autres produits de façon artisanale.',
  'يعمل أفراد هذه المجموعة في الورش والمخابز والمصانع الصغيرة.');

INSERT INTO occupation VALUES (120, '751',
  'العاملون في تجهيز الأغذية ومن في حكمهم', 'Food processing and related trades workers',
  'Métiers de l''alimentation',
  'يجهزون اللحوم والأسماك والمخبوزات ومنتجات الألبان وغيرها.',
  'Prepare meat, fish, baked goods, dairy products and other foods.',
  'Préparent viandes, poissons, produits de boulangerie, produits laitiers et autres denrées.',
  'يلتزم أفراد هذه المجموعة بقواعد سلامة الأغذية والنظافة الشخصية.');

INSERT INTO occupation VALUES (121, '7512',
  'الخبازون وصانعو الفطائر والحلويات', 'Bakers, pastry-cooks and confectionery makers',
  'Boulangers, pâtissiers et confiseurs',
  'يصنعون الخبز والمعجنات والحلويات.',
  'Make bread, pastries and confectionery.',
  'Fabriquent du pain, des pâtisseries et des confiseries.',
  'يعمل أفراد هذه الوحدة في المخابز ومحلات الحلويات والفنادق والمصانع الغذائية.
ويبدأ عمل كثير منهم في ساعات الفجر الأولى.');

INSERT INTO occupation VALUES (122, '7512012',
  'خباز', 'Baker', 'Boulanger / Boulangère',
  'يعجن العجين ويشكله ويخبزه في الأفران لإنتاج أنواع الخبز.',
  'Mixes, shapes and bakes dough to make different kinds of bread.',
  'Pétrit, façonne et enfourne la pâte pour produire différentes sortes de pain.',
  'يزن الخباز الدقيق والماء والخميرة والملح ويعجنها بالآلة أو باليد.
ويترك العجين ليختمر ثم يقطعه ويشكله أرغفة.
ويخبزه في الفرن بالحرارة المناسبة، ويرتب الخبز للبيع وهو طازج.');

INSERT INTO occupation VALUES (123, '7512022',
  'صانع حلويات شرقية', 'Oriental pastry maker', 'Pâtissier / Pâtissière en pâtisserie orientale',
  'يصنع الكنافة والبقلاوة والمعمول وغيرها من الحلويات الشرقية.',
  'Makes kunafa, baklava, ma''amoul and other oriental sweets.',
  'Confectionne la knafeh, les baklavas, les maamouls et d''autres douceurs orientales.',
  'يحضر صانع الحلويات العجائن الرقيقة والحشوات من المكسرات والتمر والقشطة.
ويخبز الصواني ويسقيها بالقطر بالمقادير الصحيحة.
ويزين الحلويات ويعبئها، ويزيد إنتاجه في رمضان والأعياد.');

-- 8: plant and machine operators and assemblers -----------------------------

INSERT INTO occupation VALUES (124, '8',
  'مشغلو المصانع والآلات وعمال التجميع', 'Plant and machine operators and assemblers',
  'Conducteurs d''installations et de machines, et ouvriers de l''assemblage',
  'يشغلون الآلات والمعدات الصناعية ويقودون المركبات ويجمعون المنتجات.',
  'Operate industrial machinery and equipment, drive vehicles and assemble products.',
  'Conduisent des machines et des installations industrielles, des véhicules et assemblent des produits.',
  'يعمل أفراد هذه المجموعة وفق تعليمات تشغيل محددة وجداول إنتاج أو نقل.
ويراقبون الآلات ويبلغون عن أعطالها.');

INSERT INTO occupation VALUES (125, '83',
  'السائقون ومشغلو المعدات المتنقلة', 'Drivers and mobile plant operators',
  'Conducteurs de véhicules et d''engins lourds de levage et de manœuvre',
  'يقودون القطارات والسيارات والحافلات والشاحنات ويشغلون المعدات المتنقلة.',
  'Drive trains, cars, buses and trucks and operate mobile plant.',
  'Conduisent des trains, des automobiles, des autobus et des camions, et manœuvrent des engins mobiles.',
  'يحمل أفراد هذه المجموعة رخص القيادة أو التشغيل المناسبة لمركباتهم ومعداتهم.');

INSERT INTO occupation VALUES (126, '832',
  'سائقو السيارات والشاحنات الصغيرة والدراجات النارية', 'Car, van and motorcycle drivers',
  'Conducteurs d''automobiles, de camionnettes et de motocycles',
  'ينقلون الركاب والبضائع الخفيفة بالسيارات والشاحنات الصغيرة والدراجات النارية.',
  'Carry passengers and light goods by car, van or motorcycle.',
  'Transportent des passagers et des marchandises légères en automobile, camionnette ou motocycle.',
  'يعمل أفراد هذه المجموعة لحسابهم أو لدى شركات النقل والتوصيل.');

INSERT INTO occupation VALUES (127, '8322',
  'سائقو السيارات وسيارات الأجرة والشاحنات الصغيرة', 'Car, taxi and van drivers',
  'Conducteurs d''automobiles, de taxis et de camionnettes',
  'يقودون السيارات وسيارات الأجرة والشاحنات الصغيرة لنقل الركاب والبضائع.',
  'Drive cars, taxis and vans to carry passengers and goods.',
  'Conduisent des automobiles, des taxis et des camionnettes pour transporter passagers et marchandises.',
  'يحرص أفراد هذه الوحدة على سلامة الركاب والحمولة واتباع قواعد المرور.');

INSERT INTO occupation VALUES (128, '8322012',
  'سائق سيارة أجرة', 'Taxi driver', 'Chauffeur / Chauffeuse de taxi',
  'ينقل الركاب بسيارة الأجرة إلى وجهاتهم ويحصّل الأجرة.',
  'Drives passengers to their destinations by taxi and collects the fare.',
  'Conduit les passagers à destination en taxi et encaisse le prix de la course.',
  'يستقبل سائق الأجرة الركاب من الشارع أو عبر تطبيقات الحجز.
ويختار الطريق الأنسب ويحسب الأجرة بالعداد أو بالتطبيق.
ويحافظ على نظافة السيارة وصلاحيتها الفنية ويلتزم بأنظمة المرور.');

INSERT INTO occupation VALUES (129, '833',
  'سائقو الشاحنات الثقيلة والحافلات', 'Heavy truck and bus drivers',
  'Conducteurs de poids lourds et d''autobus',
  'يقودون الحافلات والشاحنات الثقيلة لنقل الركاب والبضائع.',
  'Drive buses and heavy trucks to carry passengers and goods.',
  'Conduisent des autobus et des poids lourds pour transporter passagers et marchandises.',
  'يحتاج أفراد هذه المجموعة إلى رخص قيادة خاصة بالمركبات الثقيلة.');

INSERT INTO occupation VALUES (130, '8331',
  'سائقو الحافلات والترام', 'Bus and tram drivers', 'Conducteurs d''autobus et de tramways',
  'يقودون الحافلات والترام لنقل الركاب على خطوط منتظمة أو في رحلات خاصة.',
  'Drive buses and trams carrying passengers on regular routes or on hire.',
  'Conduisent des autobus et des tramways sur des lignes régulières ou en service occasionnel.',
  'يلتزم أفراد هذه الوحدة بجداول المواعيد ويراعون راحة الركاب وسلامتهم.');

INSERT INTO occupation VALUES (131, '8331012',
  'سائق حافلة', 'Bus driver', 'Conducteur / Conductrice d''autobus',
  'يقود الحافلة على خط محدد وينقل الركاب بين المحطات وفق جدول زمني.',
  'Drives a bus on a set route, carrying passengers between stops on a timetable.',
  'Conduit un autobus sur une ligne déterminée et dessert les arrêts selon un horaire.',
  'يفحص سائق الحافلة المكابح والإطارات والأضواء قبل بدء الرحلة.
ويتوقف في المحطات المحددة ويساعد كبار السن وذوي الإعاقة على الصعود والنزول.
ويبلغ مركز التشغيل عن التأخير والحوادث والأعطال.');

-- 9: elementary occupations -------------------------------------------------

INSERT INTO occupation VALUES (132, '9',
  'المهن الأولية', 'Elementary occupations', 'Professions élémentaires',
  'تؤدي مهاماً بسيطة وروتينية تعتمد غالباً على الأدوات اليدوية والجهد البدني.',
  'Simple, routine tasks, mostly with hand tools and physical effort.',
  'Tâches simples et routinières, surtout avec des outils à main et un effort physique.',
  'لا تتطلب معظم مهن هذه المجموعة مؤهلاً دراسياً محدداً.
ويتعلم العامل عمله في فترة قصيرة بالتدريب في أثناء العمل.');

INSERT INTO occupation VALUES (133, '91',
  'عمال النظافة والمساعدون', 'Cleaners and helpers', 'Aides de ménage',
  'ينظفون المنازل والمكاتب والفنادق والمركبات والنوافذ ويغسلون الملابس.',
  'Clean homes, offices, hotels, vehicles and windows and wash laundry.',
  'Nettoient logements, bureaux, hôtels, véhicules et vitres, et lavent le linge.',
  'يستخدم أفراد هذه المجموعة مواد التنظيف والأدوات اليدوية والآلات البسيطة.');

INSERT INTO occupation VALUES (134, '911',
  'عمال النظافة والمساعدون في المنازل والفنادق والمكاتب',
  'Domestic, hotel and office cleaners and helpers',
  'Aides de ménage et agents d''entretien à domicile, dans les hôtels et les bureaux',
  'ينظفون المنازل وغرف الفنادق والمكاتب ويرتبونها.',
  'Clean and tidy homes, hotel rooms and offices.',
  'Nettoient et rangent les logements, les chambres d''hôtel et les bureaux.',
  'يعمل أفراد هذه المجموعة بدوام كامل أو جزئي لدى الأسر أو الشركات.');

INSERT INTO occupation VALUES (135, '9112',
  'عمال النظافة والمساعدون في المكاتب والفنادق والمنشآت الأخرى',
  'Cleaners and helpers in offices, hotels and other establishments',
  'Agents d''entretien dans les bureaux, les hôtels et autres établissements',
  'ينظفون المكاتب والفنادق والمستشفيات والمدارس والمرافق العامة.',
  'Clean offices, hotels, hospitals, schools and public buildings.',
  'Nettoient bureaux, hôtels, hôpitaux, écoles et bâtiments publics.',
  'يعمل أفراد هذه الوحدة غالباً في نوبات صباحية أو مسائية خارج أوقات الدوام.');

INSERT INTO occupation VALUES (136, '9112011',
  'عامل نظافة مكاتب', 'Office cleaner', 'Agent / Agente d''entretien de bureaux',
  'ينظف المكاتب والممرات ودورات المياه ويفرغ سلال المهملات.',
  'Cleans offices, corridors and washrooms and empties waste bins.',
  'Nettoie les bureaux, les couloirs et les sanitaires et vide les corbeilles.',
  'يكنس عامل النظافة الأرضيات ويمسحها ويزيل الغبار عن المكاتب والأثاث.
وينظف دورات المياه ويعقمها ويزودها بالمستلزمات.
ويفرغ سلال المهملات ويفرز المواد القابلة لإعادة التدوير.');

INSERT INTO occupation VALUES (137, '93',
  'العمال في التعدين والتشييد والصناعات التحويلية والنقل',
  'Labourers in mining, construction, manufacturing and transport',
  'Manœuvres des mines, du bâtiment et des travaux publics, des industries manufacturières et des transports',
  'يؤدون الأعمال اليدوية البسيطة في المناجم ومواقع البناء والمصانع والنقل.',
  'Do simple manual work in mines, on building sites, in factories and in transport.',
  'Effectuent des travaux manuels simples dans les mines, sur les chantiers, dans les usines et les transports.',
  'يعمل أفراد هذه المجموعة تحت إشراف الحرفيين والمشرفين، ويتطلب عملهم جهداً بدنياً.');

INSERT INTO occupation VALUES (138, '931',
  'عمال التعدين والتشييد', 'Mining and construction labourers',
  'Manœuvres des mines, du bâtiment et des travaux publics',
  'يساعدون في أعمال المناجم والمحاجر والطرق والمباني.',
  'Help with work in mines, quarries, road building and construction.',
  'Participent aux travaux des mines, des carrières, des routes et du bâtiment.',
  'يحفر أفراد هذه المجموعة وينقلون المواد وينظفون مواقع العمل.');

INSERT INTO occupation VALUES (139, '9313',
  'عمال تشييد المباني', 'Building construction labourers', 'Manœuvres du bâtiment',
  'يؤدون الأعمال اليدوية في مواقع البناء والهدم.',
  'Do manual tasks on building and demolition sites.',
  'Effectuent les tâches manuelles sur les chantiers de construction et de démolition.',
  'يساعد أفراد هذه الوحدة البنائين والنجارين والحدادين في الموقع.');

INSERT INTO occupation VALUES (140, '9313011',
  'عامل بناء', 'Building construction labourer', 'Manœuvre du bâtiment',
  'ينقل مواد البناء ويخلط الخرسانة ويساعد الحرفيين في موقع البناء.',
  'Carries building materials, mixes concrete and helps the tradespeople on site.',
  'Transporte les matériaux, prépare le béton et aide les ouvriers qualifiés sur le chantier.',
  'يحمل عامل البناء الطوب والإسمنت والحديد إلى أماكن العمل.
ويخلط الخرسانة والمونة ويساعد في صبها، ويحفر الأساسات ويردمها.
وينظف الموقع ويلتزم بارتداء الخوذة وحذاء السلامة.');

INSERT INTO occupation VALUES (141, '96',
  'عمال النفايات والعمال الآخرون في المهن الأولية', 'Refuse workers and other elementary workers',
  'Éboueurs et autres travailleurs non qualifiés',
  'يجمعون النفايات ويفرزونها، ويوصلون الرسائل والطرود، ويؤدون أعمالاً بسيطة أخرى.',
  'Collect and sort refuse, deliver messages and parcels and do other simple jobs.',
  'Collectent et trient les déchets, livrent messages et colis et accomplissent d''autres tâches simples.',
  'يعمل أفراد هذه المجموعة في البلديات وشركات النظافة والتوصيل وغيرها.');

INSERT INTO occupation VALUES (142, '962',
  'العمال الآخرون في المهن الأولية', 'Other elementary workers', 'Autres professions élémentaires',
  'يوصلون الرسائل والطرود ويحملون الأمتعة ويقرؤون العدادات ويؤدون أعمالاً متفرقة.',
  'Deliver messages and parcels, carry luggage, read meters and do odd jobs.',
  'Livrent messages et colis, portent les bagages, relèvent les compteurs et font de menus travaux.',
  'تضم هذه المجموعة السعاة والحمالين وعمال الأعمال المتفرقة وقارئي العدادات.');

INSERT INTO occupation VALUES (143, '9621',
  'السعاة وموصلو الطرود وحمالو الأمتعة', 'Messengers, package deliverers and luggage porters',
  'Messagers, porteurs de bagages et livreurs de colis',
  'يوصلون الرسائل والطرود ويحملون الأمتعة في الفنادق والمطارات والمحطات.',
  'Deliver messages and packages and carry luggage at hotels, airports and stations.',
  'Livrent messages et colis et portent les bagages dans les hôtels, les aéroports et les gares.',
  'يتنقل أفراد هذه الوحدة سيراً أو بالدراجات أو المركبات الخفيفة.');

INSERT INTO occupation VALUES (144, '9621011',
  'عامل توصيل الطرود', 'Parcel delivery worker', 'Livreur / Livreuse de colis',
  'يستلم الطرود من المستودع ويوصلها إلى عناوين المستلمين.',
  'Collects parcels from the depot and delivers them to the recipients'' addresses.',
  'Récupère les colis à l''entrepôt et les livre à l''adresse des destinataires.',
  'يرتب عامل التوصيل الطرود في المركبة بحسب مسار التوزيع.
ويتصل بالمستلم لتأكيد العنوان والموعد، ويسلم الطرد مقابل توقيع أو رمز تحقق.
ويعيد الطرود التي تعذر تسليمها إلى المستودع ويسجل سبب التعذر.');

-- Cross-reference: every seven-character occupation and its ISCO-08 unit
-- group. A2I in the order of our codes, I2A in the order of the ISCO codes
-- (then ours); the two orders happen to coincide because our codes start with
-- the unit group's code.

INSERT INTO A2I VALUES (1, '0110', '0110014', 'Commissioned armed forces officers', 'ضابط بحري');
INSERT INTO A2I VALUES (2, '0210', '0210012', 'Non-commissioned armed forces officers', 'رقيب');
INSERT INTO A2I VALUES (3, '0310', '0310011', 'Armed forces occupations, other ranks', 'جندي');
INSERT INTO A2I VALUES (4, '1120', '1120014', 'Managing directors and chief executives', 'الرئيس التنفيذي');
INSERT INTO A2I VALUES (5, '1341', '1341014', 'Child care services managers', 'مدير دار حضانة الأطفال');
INSERT INTO A2I VALUES (6, '1342', '1342014', 'Health services managers', 'مدير مستشفى');
INSERT INTO A2I VALUES (7, '2142', '2142014', 'Civil engineers', 'مهندس إنشائي');
INSERT INTO A2I VALUES (8, '2142', '2142024', 'Civil engineers', 'مهندس طرق');
INSERT INTO A2I VALUES (9, '2211', '2211014', 'Generalist medical practitioners', 'طبيب عام');
INSERT INTO A2I VALUES (10, '2211', '2211024', 'Generalist medical practitioners', 'طبيب رعاية صحية أولية');
INSERT INTO A2I VALUES (11, '2212', '2212014', 'Specialist medical practitioners', 'طبيب أطفال');
INSERT INTO A2I VALUES (12, '2212', '2212024', 'Specialist medical practitioners', 'طبيب قلب');
INSERT INTO A2I VALUES (13, '2221', '2221014', 'Nursing professionals', 'ممرض قانوني');
INSERT INTO A2I VALUES (14, '2221', '2221024', 'Nursing professionals', 'ممرض أطفال');
INSERT INTO A2I VALUES (15, '2222', '2222014', 'Midwifery professionals', 'قابلة');
INSERT INTO A2I VALUES (16, '2261', '2261014', 'Dentists', 'طبيب أسنان');
INSERT INTO A2I VALUES (17, '2262', '2262014', 'Pharmacists', 'صيدلي مستشفى');
INSERT INTO A2I VALUES (18, '2341', '2341014', 'Primary school teachers', 'معلم المرحلة الابتدائية');
INSERT INTO A2I VALUES (19, '2342', '2342014', 'Early childhood educators', 'معلم رياض الأطفال');
INSERT INTO A2I VALUES (20, '2512', '2512014', 'Software developers', 'مطور برمجيات');
INSERT INTO A2I VALUES (21, '2513', '2513014', 'Web and multimedia developers', 'مطور مواقع الويب');
INSERT INTO A2I VALUES (22, '3112', '3112013', 'Civil engineering technicians', 'فني اختبار مواد البناء');
INSERT INTO A2I VALUES (23, '3212', '3212013', 'Medical and pathology laboratory technicians', 'فني مختبر طبي');
INSERT INTO A2I VALUES (24, '3213', '3213013', 'Pharmaceutical technicians and assistants', 'فني صيدلة');
INSERT INTO A2I VALUES (25, '3512', '3512013', 'Information and communications technology user support technicians', 'فني مكتب المساعدة التقنية');
INSERT INTO A2I VALUES (26, '4110', '4110012', 'General office clerks', 'موظف مكتبي');
INSERT INTO A2I VALUES (27, '4224', '4224012', 'Hotel receptionists', 'موظف استقبال فندقي');
INSERT INTO A2I VALUES (28, '4226', '4226012', 'Receptionists (general)', 'موظف استقبال في عيادة طبية');
INSERT INTO A2I VALUES (29, '5120', '5120012', 'Cooks', 'طباخ');
INSERT INTO A2I VALUES (30, '5223', '5223012', 'Shop sales assistants', 'مساعد مبيعات في متجر');
INSERT INTO A2I VALUES (31, '5311', '5311012', 'Child care workers', 'حاضن أطفال');
INSERT INTO A2I VALUES (32, '5312', '5312012', 'Teachers'' aides', 'مساعد معلم');
INSERT INTO A2I VALUES (33, '5321', '5321012', 'Health care assistants', 'مساعد تمريض');
INSERT INTO A2I VALUES (34, '6112', '6112012', 'Tree and shrub crop growers', 'مزارع نخيل التمر');
INSERT INTO A2I VALUES (35, '6121', '6121012', 'Livestock and dairy producers', 'مربي إبل');
INSERT INTO A2I VALUES (36, '7411', '7411012', 'Building and related electricians', 'كهربائي مبانٍ');
INSERT INTO A2I VALUES (37, '7512', '7512012', 'Bakers, pastry-cooks and confectionery makers', 'خباز');
INSERT INTO A2I VALUES (38, '7512', '7512022', 'Bakers, pastry-cooks and confectionery makers', 'صانع حلويات شرقية');
INSERT INTO A2I VALUES (39, '8322', '8322012', 'Car, taxi and van drivers', 'سائق سيارة أجرة');
INSERT INTO A2I VALUES (40, '8331', '8331012', 'Bus and tram drivers', 'سائق حافلة');
INSERT INTO A2I VALUES (41, '9112', '9112011', 'Cleaners and helpers in offices, hotels and other establishments', 'عامل نظافة مكاتب');
INSERT INTO A2I VALUES (42, '9313', '9313011', 'Building construction labourers', 'عامل بناء');
INSERT INTO A2I VALUES (43, '9621', '9621011', 'Messengers, package deliverers and luggage porters', 'عامل توصيل الطرود');

INSERT INTO I2A VALUES (1, '0110', '0110014', 'Commissioned armed forces officers', 'ضابط بحري');
INSERT INTO I2A VALUES (2, '0210', '0210012', 'Non-commissioned armed forces officers', 'رقيب');
INSERT INTO I2A VALUES (3, '0310', '0310011', 'Armed forces occupations, other ranks', 'جندي');
INSERT INTO I2A VALUES (4, '1120', '1120014', 'Managing directors and chief executives', 'الرئيس التنفيذي');
INSERT INTO I2A VALUES (5, '1341', '1341014', 'Child care services managers', 'مدير دار حضانة الأطفال');
INSERT INTO I2A VALUES (6, '1342', '1342014', 'Health services managers', 'مدير مستشفى');
INSERT INTO I2A VALUES (7, '2142', '2142014', 'Civil engineers', 'مهندس إنشائي');
INSERT INTO I2A VALUES (8, '2142', '2142024', 'Civil engineers', 'مهندس طرق');
INSERT INTO I2A VALUES (9, '2211', '2211014', 'Generalist medical practitioners', 'طبيب عام');
INSERT INTO I2A VALUES (10, '2211', '2211024', 'Generalist medical practitioners', 'طبيب رعاية صحية أولية');
INSERT INTO I2A VALUES (11, '2212', '2212014', 'Specialist medical practitioners', 'طبيب أطفال');
INSERT INTO I2A VALUES (12, '2212', '2212024', 'Specialist medical practitioners', 'طبيب قلب');
INSERT INTO I2A VALUES (13, '2221', '2221014', 'Nursing professionals', 'ممرض قانوني');
INSERT INTO I2A VALUES (14, '2221', '2221024', 'Nursing professionals', 'ممرض أطفال');
INSERT INTO I2A VALUES (15, '2222', '2222014', 'Midwifery professionals', 'قابلة');
INSERT INTO I2A VALUES (16, '2261', '2261014', 'Dentists', 'طبيب أسنان');
INSERT INTO I2A VALUES (17, '2262', '2262014', 'Pharmacists', 'صيدلي مستشفى');
INSERT INTO I2A VALUES (18, '2341', '2341014', 'Primary school teachers', 'معلم المرحلة الابتدائية');
INSERT INTO I2A VALUES (19, '2342', '2342014', 'Early childhood educators', 'معلم رياض الأطفال');
INSERT INTO I2A VALUES (20, '2512', '2512014', 'Software developers', 'مطور برمجيات');
INSERT INTO I2A VALUES (21, '2513', '2513014', 'Web and multimedia developers', 'مطور مواقع الويب');
INSERT INTO I2A VALUES (22, '3112', '3112013', 'Civil engineering technicians', 'فني اختبار مواد البناء');
INSERT INTO I2A VALUES (23, '3212', '3212013', 'Medical and pathology laboratory technicians', 'فني مختبر طبي');
INSERT INTO I2A VALUES (24, '3213', '3213013', 'Pharmaceutical technicians and assistants', 'فني صيدلة');
INSERT INTO I2A VALUES (25, '3512', '3512013', 'Information and communications technology user support technicians', 'فني مكتب المساعدة التقنية');
INSERT INTO I2A VALUES (26, '4110', '4110012', 'General office clerks', 'موظف مكتبي');
INSERT INTO I2A VALUES (27, '4224', '4224012', 'Hotel receptionists', 'موظف استقبال فندقي');
INSERT INTO I2A VALUES (28, '4226', '4226012', 'Receptionists (general)', 'موظف استقبال في عيادة طبية');
INSERT INTO I2A VALUES (29, '5120', '5120012', 'Cooks', 'طباخ');
INSERT INTO I2A VALUES (30, '5223', '5223012', 'Shop sales assistants', 'مساعد مبيعات في متجر');
INSERT INTO I2A VALUES (31, '5311', '5311012', 'Child care workers', 'حاضن أطفال');
INSERT INTO I2A VALUES (32, '5312', '5312012', 'Teachers'' aides', 'مساعد معلم');
INSERT INTO I2A VALUES (33, '5321', '5321012', 'Health care assistants', 'مساعد تمريض');
INSERT INTO I2A VALUES (34, '6112', '6112012', 'Tree and shrub crop growers', 'مزارع نخيل التمر');
INSERT INTO I2A VALUES (35, '6121', '6121012', 'Livestock and dairy producers', 'مربي إبل');
INSERT INTO I2A VALUES (36, '7411', '7411012', 'Building and related electricians', 'كهربائي مبانٍ');
INSERT INTO I2A VALUES (37, '7512', '7512012', 'Bakers, pastry-cooks and confectionery makers', 'خباز');
INSERT INTO I2A VALUES (38, '7512', '7512022', 'Bakers, pastry-cooks and confectionery makers', 'صانع حلويات شرقية');
INSERT INTO I2A VALUES (39, '8322', '8322012', 'Car, taxi and van drivers', 'سائق سيارة أجرة');
INSERT INTO I2A VALUES (40, '8331', '8331012', 'Bus and tram drivers', 'سائق حافلة');
INSERT INTO I2A VALUES (41, '9112', '9112011', 'Cleaners and helpers in offices, hotels and other establishments', 'عامل نظافة مكاتب');
INSERT INTO I2A VALUES (42, '9313', '9313011', 'Building construction labourers', 'عامل بناء');
INSERT INTO I2A VALUES (43, '9621', '9621011', 'Messengers, package deliverers and luggage porters', 'عامل توصيل الطرود');


-- Alternative titles: the words people use beside the official ones, Arabic
-- spellings as they are often typed included (plain alef, final haa).
INSERT INTO occupation_label VALUES ('1120014', 'en', 'CEO');
INSERT INTO occupation_label VALUES ('1120014', 'ar', 'مدير عام');
INSERT INTO occupation_label VALUES ('2211014', 'en', 'family doctor');
INSERT INTO occupation_label VALUES ('2211014', 'en', 'GP');
INSERT INTO occupation_label VALUES ('2211014', 'fr', 'médecin de famille');
INSERT INTO occupation_label VALUES ('2221014', 'en', 'registered nurse');
INSERT INTO occupation_label VALUES ('2221014', 'ar', 'ممرضة قانونية');
INSERT INTO occupation_label VALUES ('2512014', 'en', 'programmer');
INSERT INTO occupation_label VALUES ('2512014', 'en', 'software engineer');
INSERT INTO occupation_label VALUES ('2512014', 'ar', 'مبرمج');
INSERT INTO occupation_label VALUES ('2512014', 'fr', 'programmeur / programmeuse');
INSERT INTO occupation_label VALUES ('5120012', 'en', 'chef');
INSERT INTO occupation_label VALUES ('5120012', 'ar', 'طاهي');
INSERT INTO occupation_label VALUES ('8322012', 'en', 'cab driver');
INSERT INTO occupation_label VALUES ('8322012', 'ar', 'سائق تاكسي');
INSERT INTO occupation_label VALUES ('8322012', 'ar', 'سائق اجره');
INSERT INTO occupation_label VALUES ('9313011', 'ar', 'عامل انشاءات');
INSERT INTO occupation_label VALUES ('9621011', 'en', 'courier');
INSERT INTO occupation_label VALUES ('9621011', 'ar', 'مندوب توصيل');

COMMIT;
